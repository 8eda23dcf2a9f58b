<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="de" lang="de">
<head>
<title>%title%</title>
<meta name="robots" content="index,follow" />
<style type="text/css">
body { margin: 0; padding: 0; background: #f4f6f9; color: #222; font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 14px; }
#seite { max-width: 760px; margin: 2em auto; padding: 1.5em 2em; background: #fff; border: 1px solid #d8dde6; }
h1 { margin-top: 0; font-size: 1.5em; color: #1f3f73; }
ul.links { padding-left: 1.2em; line-height: 1.7; }
ul.links a { color: #1f5fa8; text-decoration: none; }
ul.links a:hover { text-decoration: underline; }
p.fuss { margin-top: 2em; font-size: 0.85em; color: #666; }
</style>
</head>
<body>
<div id="seite">
<h1>%title%</h1>
<ul class="links">
%link_begin%<li><a href="%doorway_url%">%keywords%</a></li>
%link_end%</ul>
<p class="fuss"><a href="%project_url%">Zur&uuml;ck zur Startseite von %project_title%</a></p>
</div>
</body>
</html>

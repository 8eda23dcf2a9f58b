<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="de" lang="de">
<head>
<title>%keyword%</title>
<style type="text/css">
body { margin: 0; padding: 0; background: #eef1f5; color: #222; font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 14px; line-height: 1.6; }
#kopf { background: #1f3f73; padding: 10px 24px; }
#kopf a { color: #fff; font-size: 1.3em; font-weight: bold; text-decoration: none; vertical-align: middle; }
#kopf img { border: none; vertical-align: middle; margin-right: 16px; }
#inhalt { max-width: 760px; margin: 24px auto; padding: 1em 2em 1.5em; background: #fff; border: 1px solid #d8dde6; }
#inhalt h1 { color: #1f3f73; font-size: 1.6em; }
#inhalt a { color: #1f5fa8; }
#fuss { max-width: 760px; margin: 0 auto 24px; font-size: 0.85em; color: #666; text-align: center; }
#fuss a { color: #666; }
</style>
</head>
<body>
<div id="kopf">
<a href="%project_url%"><img src="img/seologo.jpg" width="160" height="48" alt="%project_name%" /></a>
<a href="%project_url%">%project_name%</a>
</div>
<div id="inhalt">
<!--dw_remove_begin-->
<!-- Diese Standard-Vorlage bitte je Projekt anpassen: Projekt, Erweiterte Einstellungen. -->
<!--dw_remove_end-->
<!--text_bodystart-->
<p>Auf dieser Seite finden Sie eine &Uuml;bersicht zum Thema <strong>%keyword%</strong>.
Ausf&uuml;hrliche Informationen bietet die Seite
<a href="%template_url%">%template_title%</a>.</p>
<!--text_bodyend-->
</div>
<div id="fuss">
<a href="%project_url%">%project_name%</a> &middot; <a href="%doorway_url%">%keyword%</a>
</div>
</body>
</html>

<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">
<html lang="de">
<head>
  <meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
  <title>Gutscheine – Bäckerei Sonnenkorn</title>
  <meta name="description" content="Gutscheine der Bäckerei Sonnenkorn verschenken.">
  <meta name="keywords" content="Gutschein, Geschenk">
  <link rel="stylesheet" type="text/css" href="../css/sonnenkorn.css">
</head>
<body>
<div id="kopf">
  <a href="../index.html"><img src="../images/logo.png" alt="Bäckerei Sonnenkorn" width="64" height="64"></a>
  <span class="name">Bäckerei Sonnenkorn</span> <span class="ort">Backstube und Café in Tübingen</span>
</div>
<div id="menue">
  <ul>
    <li><a href="../index.html">Start</a></li>
    <li><a href="../brot/">Brot</a></li>
    <li><a href="../broetchen/">Brötchen</a></li>
    <li><a href="../kuchen/">Kuchen &amp; Torten</a></li>
    <li><a href="../cafe/">Café</a></li>
    <li><a href="../service/">Service</a></li>
    <li><a href="../rezepte/">Rezepte</a></li>
    <li><a href="../kontakt.html">Kontakt</a></li>
  </ul>
</div>
<div id="inhalt">
  <h1>Gutscheine</h1>
  <p>Ein Gutschein für Brot und Kuchen ist ein Geschenk, das immer passt.</p>
  <p>Stand: <?php echo date('d.m.Y'); ?></p>
</div>
<div id="fuss">
  <p>Bäckerei Sonnenkorn &middot; Marktgasse 7 &middot; 72070 Tübingen &middot; Telefon 07071 123456 &middot;
  <a href="../ueber-uns.html">Über uns</a> &middot; <a href="../impressum.html">Impressum</a></p>
</div>
</body>
</html>

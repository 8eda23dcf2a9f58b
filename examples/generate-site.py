#!/usr/bin/env python3
# Writes the sample site examples/site/ (Windows-1252 pages, small PNG and GIF
# images). Usage: /usr/bin/python3 examples/generate-site.py examples/site
# The generated files are committed; run this only to change the sample.
import os, zlib, struct, shutil, sys
ROOT = sys.argv[1]
SHOP = "Bäckerei Sonnenkorn"
TOWN = "Tübingen"

NAV = [("index.html", "Start"), ("brot/", "Brot"), ("broetchen/", "Brötchen"),
       ("kuchen/", "Kuchen &amp; Torten"), ("cafe/", "Café"), ("service/", "Service"),
       ("rezepte/", "Rezepte"), ("kontakt.html", "Kontakt")]

def page(path, title, desc, keys, heading, paras, links=(), img=None, php=None, entities=False):
    depth = path.count("/")
    up = "../" * depth
    nav = []
    for href, label in NAV:
        target = up + href if depth else ("./" + href if href.endswith("/") and href.startswith("k") else href)
        nav.append('    <li><a href="%s">%s</a></li>' % (target, label))
    body = []
    for p in paras:
        body.append("  <p>%s</p>" % p)
    if links:
        body.append("  <ul class=\"mehr\">")
        for href, label in links:
            body.append('    <li><a href="%s">%s</a></li>' % (href, label))
        body.append("  </ul>")
    imgline = ""
    if img:
        src, alt, w, h = img
        imgline = '  <p class="bild"><img src="%simages/%s" alt="%s" width="%d" height="%d"></p>\n' % (up, src, alt, w, h)
    phpline = ("  " + php + "\n") if php else ""
    text = """<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">
<html lang="de">
<head>
  <meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
  <title>%(title)s</title>
  <meta name="description" content="%(desc)s">
  <meta name="keywords" content="%(keys)s">
  <link rel="stylesheet" type="text/css" href="%(up)scss/sonnenkorn.css">
</head>
<body>
<div id="kopf">
  <a href="%(home)s"><img src="%(up)simages/logo.png" alt="%(shop)s" width="64" height="64"></a>
  <span class="name">%(shop)s</span> <span class="ort">Backstube und Café in %(town)s</span>
</div>
<div id="menue">
  <ul>
%(nav)s
  </ul>
</div>
<div id="inhalt">
  <h1>%(heading)s</h1>
%(img)s%(body)s
%(php)s</div>
<div id="fuss">
  <p>%(shop)s &middot; Marktgasse 7 &middot; 72070 %(town)s &middot; Telefon 07071 123456 &middot;
  <a href="%(up)sueber-uns.html">Über uns</a> &middot; <a href="%(up)simpressum.html">Impressum</a></p>
</div>
</body>
</html>
""" % dict(title=title, desc=desc, keys=keys, up=up, home=up + "index.html" if depth else "./", shop=SHOP, town=TOWN,
           nav="\n".join(nav), heading=heading, img=imgline, body="\n".join(body), php=phpline)
    if entities:
        for ch, ent in (("ä", "&auml;"), ("ö", "&ouml;"), ("ü", "&uuml;"), ("Ä", "&Auml;"), ("Ö", "&Ouml;"),
                        ("Ü", "&Uuml;"), ("ß", "&szlig;"), ("é", "&eacute;")):
            head, rest = text.split("<body>", 1)
            text = head + "<body>" + rest.replace(ch, ent)
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full) or ROOT, exist_ok=True)
    with open(full, "wb") as f:
        f.write(text.encode("cp1252"))

def png(name, w, h, color_a, color_b):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            inside = (x - w / 2) ** 2 + (y - h / 2) ** 2 < (min(w, h) / 2.3) ** 2
            raw.extend(color_a if inside else color_b)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(os.path.join(ROOT, "images", name), "wb").write(data)

def gif(name, w, h, palette):
    # 2-bit pixels, LZW with a clear code before every code table growth
    pixels = [((x // 6) + (y // 6)) % len(palette) for y in range(h) for x in range(w)]
    min_size = 2
    clear, end = 4, 5
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xff); bits >>= 8; nbits -= 8
    if nbits:
        out.append(bits & 0xff)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks += bytes([len(part)]) + part
    blocks += b"\x00"
    pal = b"".join(bytes(c) for c in palette)
    data = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF1, 0, 0) + pal
    data += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([min_size]) + blocks + b";"
    open(os.path.join(ROOT, "images", name), "wb").write(data)

shutil.rmtree(ROOT, ignore_errors=True)
os.makedirs(os.path.join(ROOT, "images"))
os.makedirs(os.path.join(ROOT, "css"))
png("logo.png", 64, 64, (200, 140, 40), (255, 248, 230))
png("brot.png", 120, 80, (150, 90, 40), (240, 225, 200))
png("kuchen.png", 120, 80, (190, 40, 60), (250, 235, 235))
gif("brezel.gif", 48, 48, [(120, 70, 20), (230, 190, 120), (255, 255, 255), (90, 50, 10)])
gif("kaffee.gif", 48, 48, [(80, 50, 30), (200, 170, 140), (250, 245, 235), (40, 20, 10)])
shutil.copy(os.path.join(os.path.dirname(ROOT.rstrip("/")), "..", "data-skel", "seologo.jpg"),
            os.path.join(ROOT, "images", "backstube.jpg"))
open(os.path.join(ROOT, "css", "sonnenkorn.css"), "w").write("""body { margin: 0; font-family: Georgia, serif; background: #fff8e6; color: #3b2a14; }
#kopf { background: #c88c28; color: #fff; padding: 10px 20px; }
#kopf img { vertical-align: middle; border: 0; }
#kopf .name { font-size: 1.8em; font-weight: bold; margin-left: 12px; }
#kopf .ort { font-style: italic; margin-left: 12px; }
#menue ul { margin: 0; padding: 6px 20px; background: #7a4e16; list-style: none; }
#menue li { display: inline; margin-right: 18px; }
#menue a { color: #fff; text-decoration: none; }
#inhalt { max-width: 760px; margin: 20px; line-height: 1.5; }
#inhalt h1 { color: #7a4e16; }
.bild img { border: 1px solid #c88c28; }
#fuss { border-top: 1px solid #c88c28; margin: 20px; font-size: 0.85em; }
""")
B = SHOP

page("index.html", B + " in " + TOWN + " – Brot, Brötchen und Kuchen",
     "Die Bäckerei Sonnenkorn in Tübingen backt Brot, Brötchen, Brezeln und Kuchen jeden Morgen frisch im Steinofen.",
     "Bäckerei Tübingen, Brot, Brötchen, Brezel, Kuchen, Café, Steinofen",
     "Willkommen in der Bäckerei Sonnenkorn",
     ["Seit 1987 backen wir in der Tübinger Altstadt Brot, Brötchen und Kuchen nach alten Rezepten. "
      "Unser Sauerteig reift 24 Stunden, das Mehl kommt von der Neckarmühle.",
      "Besuchen Sie unser <a href=\"cafe/\">Café</a> am Marktplatz, bestellen Sie eine "
      "<a href=\"kuchen/hochzeitstorten.html\">Hochzeitstorte</a> oder lassen Sie sich vom "
      "<a href=\"service/partyservice.html\">Partyservice</a> verwöhnen.",
      "Aktuelles aus der Backstube lesen Sie unter <a href=\"aktuelles.html\">Neuigkeiten</a>, unsere "
      "<a href=\"oeffnungszeiten.htm\">Öffnungszeiten</a> und die <a href=\"anfahrt.htm\">Anfahrt</a> finden Sie hier."],
     links=[("brot/roggenbrot.html", "Roggenbrot"), ("broetchen/laugenbrezel.html", "Laugenbrezel"),
            ("kuchen/apfelkuchen.html", "Apfelkuchen"), ("rezepte/", "Rezepte zum Nachbacken")],
     img=("brot.png", "Frisches Brot aus dem Steinofen", 120, 80))
page("ueber-uns.html", "Über uns – " + B, "Familienbetrieb in dritter Generation: die Geschichte der Bäckerei Sonnenkorn in Tübingen.",
     "Bäckerei, Familienbetrieb, Bäckermeister, Tübingen, Geschichte",
     "Über uns", ["Die Bäckerei Sonnenkorn ist ein Familienbetrieb in dritter Generation. Bäckermeisterin Anna Sonnenkorn "
                  "führt die Backstube heute zusammen mit ihrem Bruder Jakob, der Konditormeister ist.",
                  "Wir backen ohne Fertigmischungen und ohne Zusatzstoffe. Das dauert länger, schmeckt aber besser."],
     links=[("kontakt.html", "Schreiben Sie uns"), ("./impressum.html", "Impressum")],
     img=("backstube.jpg", "Die Backstube", 160, 48), entities=True)
page("kontakt.html", "Kontakt – " + B, "So erreichen Sie die Bäckerei Sonnenkorn: Telefon, E-Mail und Adresse in Tübingen.",
     "Kontakt, Bäckerei Tübingen, Telefon, Adresse", "Kontakt",
     ["Bäckerei Sonnenkorn, Marktgasse 7, 72070 Tübingen.", "Telefon 07071 123456, E-Mail: info@sonnenkorn.example",
      "Bestellungen nehmen wir gern auch über unser <a href=\"service/bestellung.php\">Bestellformular</a> entgegen."])
page("impressum.html", "Impressum – " + B, "Impressum der Bäckerei Sonnenkorn, Tübingen.", "Impressum",
     "Impressum", ["Angaben gemäß § 5 TMG: Bäckerei Sonnenkorn GmbH, Marktgasse 7, 72070 Tübingen. "
                   "Geschäftsführerin: Anna Sonnenkorn. Registergericht Stuttgart."], entities=True)
page("anfahrt.htm", "Anfahrt – " + B, "Der Weg zur Bäckerei Sonnenkorn in der Tübinger Altstadt, mit Bus, Rad oder zu Fuß.",
     "Anfahrt, Tübingen, Altstadt, Marktplatz", "Anfahrt",
     ["Sie finden uns zwei Minuten vom Marktplatz entfernt. Die Buslinien 3 und 5 halten an der Neckarbrücke.",
      "Fahrradständer gibt es direkt vor dem Café."])
page("oeffnungszeiten.htm", "Öffnungszeiten – " + B, "Öffnungszeiten der Bäckerei und des Cafés Sonnenkorn in Tübingen.",
     "Öffnungszeiten, Bäckerei Tübingen, Sonntag, Café", "Öffnungszeiten",
     ["Montag bis Freitag 6:30 bis 18:30 Uhr, Samstag 6:30 bis 14 Uhr, Sonntag 8 bis 11 Uhr (nur Brötchen und Brezeln).",
      "Das <a href=\"cafe/index.html\">Café</a> öffnet täglich um 7:30 Uhr."])
page("aktuelles.html", "Neuigkeiten – " + B, "Neues aus der Backstube: Saisongebäck, Aktionen und Termine der Bäckerei Sonnenkorn.",
     "Aktuelles, Saison, Zwetschgenkuchen, Stollen", "Neuigkeiten aus der Backstube",
     ["Ab September gibt es wieder <a href=\"kuchen/zwetschgenkuchen.htm\">Zwetschgenkuchen</a> vom Blech.",
      "Im Advent backen wir Christstollen und Plätzchen; die Rezepte unserer "
      "<a href=\"rezepte/plaetzchen.htm\">Weihnachtsplätzchen</a> verraten wir gern."])

page("brot/index.html", "Brot – " + B, "Unsere Brote: Roggenbrot, Dinkelbrot, Vollkornbrot, Bauernbrot und Sauerteigbrot aus dem Steinofen.",
     "Brot, Roggenbrot, Dinkelbrot, Vollkornbrot, Bauernbrot, Sauerteig", "Unser Brot",
     ["Jedes Brot wird bei uns von Hand geformt und im Steinofen gebacken. Der Sauerteig ist unser ganzer Stolz."],
     links=[("roggenbrot.html", "Roggenbrot"), ("dinkelbrot.html", "Dinkelbrot"), ("vollkornbrot.html", "Vollkornbrot"),
            ("bauernbrot.htm", "Bauernbrot"), ("sauerteig.htm", "Alles über Sauerteig")],
     img=("brot.png", "Brot", 120, 80))
page("brot/roggenbrot.html", "Roggenbrot – " + B, "Kräftiges Roggenbrot mit Natursauerteig, lange gereift und im Steinofen gebacken.",
     "Roggenbrot, Sauerteig, Roggen, Brot", "Roggenbrot",
     ["Unser Roggenbrot besteht zu 90 Prozent aus Roggenmehl. Der Roggen kommt von der Schwäbischen Alb.",
      "Roggenbrot hält sich lange frisch; am besten lagern Sie das Roggenbrot im Tontopf.",
      "Mehr über den Teig erfahren Sie unter <a href=\"sauerteig.htm\">Sauerteig</a>."])
page("brot/dinkelbrot.html", "Dinkelbrot – " + B, "Dinkelbrot aus Urdinkel, locker und saftig, auch als Dinkelvollkornbrot.",
     "Dinkelbrot, Dinkel, Urdinkel, Brot", "Dinkelbrot",
     ["Dinkel ist das Getreide Schwabens. Unser Dinkelbrot backen wir aus reinem Urdinkel.",
      "Wer es kerniger mag, nimmt das Dinkelbrot mit Sonnenblumenkernen."], entities=True)
page("brot/vollkornbrot.html", "Vollkornbrot – " + B, "Vollkornbrot aus frisch gemahlenem Korn, mit Saaten und ohne Zusatzstoffe.",
     "Vollkornbrot, Vollkorn, Körner, Brot", "Vollkornbrot",
     ["Für unser Vollkornbrot mahlen wir das Korn jeden Morgen frisch. Vollkornbrot macht lange satt.",
      "Zum Frühstück passt das Vollkornbrot mit Honig aus dem Schönbuch."])
page("brot/bauernbrot.htm", "Bauernbrot – " + B, "Das klassische Bauernbrot: Roggen und Weizen, rösche Kruste.",
     "Bauernbrot, Mischbrot, Kruste", "Bauernbrot",
     ["Ein Bauernbrot ist ein Mischbrot aus Roggen und Weizen mit kräftiger Kruste. Unser Bauernbrot wiegt 1,5 Kilo."])
page("brot/sauerteig.htm", "Sauerteig – " + B, "Warum echter Sauerteig das Brot besser macht.",
     "Sauerteig, Sauerteigbrot, Roggen, Natursauerteig", "Sauerteig",
     ["Unser Sauerteig wird seit über dreißig Jahren weitergeführt. Sauerteigbrot ist bekömmlich und aromatisch.",
      "Zurück zur <a href=\"./\">Brotübersicht</a> oder weiter zum <a href=\"roggenbrot.html\">Roggenbrot</a>."])

page("broetchen/index.html", "Brötchen und Brezeln – " + B, "Brötchen, Laugenbrezeln und Körnerbrötchen – jeden Morgen ofenfrisch.",
     "Brötchen, Brezel, Laugenbrezel, Kaiserbrötchen, Körnerbrötchen", "Brötchen und Brezeln",
     ["Ab halb sieben liegen bei uns die Brötchen ofenfrisch in der Theke."],
     links=[("laugenbrezel.html", "Laugenbrezel"), ("kaiserbroetchen.html", "Kaiserbrötchen"),
            ("koernerbroetchen.htm", "Körnerbrötchen")], img=("brezel.gif", "Brezel", 48, 48))
page("broetchen/laugenbrezel.html", "Laugenbrezel – " + B, "Die schwäbische Laugenbrezel mit dünnen Ärmchen und dickem Bauch.",
     "Laugenbrezel, Brezel, Butterbrezel, Laugengebäck", "Laugenbrezel",
     ["Eine echte schwäbische Laugenbrezel hat dünne, knusprige Ärmchen und einen weichen Bauch.",
      "Die Butterbrezel ist unser Renner am Morgen: eine Laugenbrezel mit Butter."],
     img=("brezel.gif", "Laugenbrezel", 48, 48))
page("broetchen/kaiserbroetchen.html", "Kaiserbrötchen – " + B, "Kaiserbrötchen, von Hand geschlagen.",
     "Kaiserbrötchen, Brötchen, Semmel", "Kaiserbrötchen",
     ["Das Kaiserbrötchen wird bei uns noch von Hand geschlagen. Kaiserbrötchen sind außen knusprig und innen luftig."],
     entities=True)
page("broetchen/koernerbroetchen.htm", "Körnerbrötchen – " + B, "Körnerbrötchen mit Sonnenblumen, Kürbiskernen und Leinsaat.",
     "Körnerbrötchen, Vollkornbrötchen, Saaten", "Körnerbrötchen",
     ["Unsere Körnerbrötchen stecken voller Saaten. Dazu passt unser <a href=\"../brot/vollkornbrot.html\">Vollkornbrot</a>."])

page("kuchen/index.html", "Kuchen und Torten – " + B, "Apfelkuchen, Käsekuchen, Schwarzwälder Kirschtorte und Hochzeitstorten aus der Konditorei Sonnenkorn.",
     "Kuchen, Torten, Apfelkuchen, Käsekuchen, Kirschtorte, Hochzeitstorte", "Kuchen und Torten",
     ["Konditormeister Jakob Sonnenkorn backt täglich Kuchen und Torten."],
     links=[("apfelkuchen.html", "Apfelkuchen"), ("kaesekuchen.html", "Käsekuchen"),
            ("schwarzwaelder-kirschtorte.html", "Schwarzwälder Kirschtorte"), ("zwetschgenkuchen.htm", "Zwetschgenkuchen"),
            ("hochzeitstorten.html", "Hochzeitstorten")], img=("kuchen.png", "Torte", 120, 80))
page("kuchen/apfelkuchen.html", "Apfelkuchen – " + B, "Gedeckter Apfelkuchen mit Äpfeln von Streuobstwiesen.",
     "Apfelkuchen, Äpfel, Streuobst, Kuchen", "Apfelkuchen",
     ["Unser gedeckter Apfelkuchen ist mit Äpfeln von den Streuobstwiesen rund um Tübingen gefüllt. "
      "Apfelkuchen mit Sahne gibt es im <a href=\"../cafe/\">Café</a>."])
page("kuchen/kaesekuchen.html", "Käsekuchen – " + B, "Cremiger Käsekuchen nach Omas Rezept, mit und ohne Boden.",
     "Käsekuchen, Quark, Kuchen", "Käsekuchen",
     ["Der Käsekuchen nach Omas Rezept wird mit viel Quark und etwas Zitrone gebacken. Käsekuchen gibt es auch ohne Boden."],
     entities=True)
page("kuchen/schwarzwaelder-kirschtorte.html", "Schwarzwälder Kirschtorte – " + B,
     "Die Schwarzwälder Kirschtorte mit Kirschwasser, Sahne und Schokoladenspänen.",
     "Schwarzwälder Kirschtorte, Kirschtorte, Torte, Sahne", "Schwarzwälder Kirschtorte",
     ["Unsere Schwarzwälder Kirschtorte: Schokoladenbiskuit, Kirschwasser, Sauerkirschen und viel Sahne. "
      "Eine Schwarzwälder Kirschtorte bestellen Sie am besten zwei Tage vorher."], img=("kuchen.png", "Kirschtorte", 120, 80))
page("kuchen/zwetschgenkuchen.htm", "Zwetschgenkuchen – " + B, "Zwetschgenkuchen vom Blech mit Streuseln, nur im Spätsommer.",
     "Zwetschgenkuchen, Zwetschgen, Blechkuchen, Streusel", "Zwetschgenkuchen",
     ["Von August bis Oktober backen wir Zwetschgenkuchen vom Blech, mit oder ohne Streusel."])
page("kuchen/hochzeitstorten.html", "Hochzeitstorten – " + B, "Hochzeitstorten nach Ihren Wünschen, mit Beratung und Lieferung in Tübingen.",
     "Hochzeitstorte, Hochzeitstorten, Torte, Hochzeit", "Hochzeitstorten",
     ["Eine Hochzeitstorte planen wir gemeinsam mit Ihnen: Größe, Füllung und Schmuck. Wir liefern die Hochzeitstorte "
      "zur Feier.", "Vereinbaren Sie einen Termin über das <a href=\"../service/bestellung.php\">Bestellformular</a>."])

page("cafe/index.html", "Café – " + B, "Das Café Sonnenkorn am Marktplatz: Frühstück, Kaffee und Kuchen.",
     "Café, Frühstück, Kaffee, Kuchen, Tübingen", "Unser Café",
     ["Im Café am Marktplatz sitzen Sie gemütlich bei Kaffee und Kuchen."],
     links=[("fruehstueck.html", "Frühstück"), ("kaffee.html", "Kaffee")], img=("kaffee.gif", "Kaffee", 48, 48))
page("cafe/fruehstueck.html", "Frühstück in Tübingen – " + B, "Frühstücken im Café Sonnenkorn: vom kleinen Frühstück bis zum Brunch.",
     "Frühstück, Frühstück Tübingen, Brunch, Café", "Frühstück",
     ["Frühstück gibt es bei uns bis 14 Uhr. Das schwäbische Frühstück mit Butterbrezel und Kaffee ist beliebt.",
      "Sonntags bieten wir ein Frühstück als Brunch an."])
page("cafe/kaffee.html", "Kaffee – " + B, "Kaffee aus einer kleinen Rösterei im Schwarzwald.",
     "Kaffee, Cappuccino, Espresso, Rösterei", "Kaffee",
     ["Unser Kaffee kommt aus einer kleinen Rösterei. Espresso, Cappuccino und Milchkaffee bereiten wir frisch zu."],
     img=("kaffee.gif", "Kaffeetasse", 48, 48))

page("service/index.html", "Service – " + B, "Partyservice, Catering, Bestellungen und Gutscheine der Bäckerei Sonnenkorn.",
     "Partyservice, Catering, Bestellung, Gutschein", "Service",
     ["Wir backen auch für Ihr Fest."],
     links=[("partyservice.html", "Partyservice"), ("catering.htm", "Catering"), ("bestellung.php", "Bestellung"),
            ("gutschein.php", "Gutscheine")])
page("service/partyservice.html", "Partyservice – " + B, "Partyservice für Feste in Tübingen: belegte Brötchen, Brezeln und Kuchen.",
     "Partyservice, Partyservice Tübingen, belegte Brötchen, Fingerfood", "Partyservice",
     ["Unser Partyservice liefert belegte Brötchen, Laugengebäck und Kuchenplatten für Feiern ab zehn Personen.",
      "Der Partyservice braucht zwei Tage Vorlauf."], entities=True)
page("service/catering.htm", "Catering – " + B, "Catering für Firmen: Frühstück und Kuchen für Besprechungen.",
     "Catering, Firmenfrühstück, Tagung", "Catering",
     ["Für Firmen bieten wir Catering: Frühstück für Besprechungen, Kuchen für den Nachmittag."])
page("service/bestellung.php", "Bestellung – " + B, "Brot, Kuchen und Torten vorbestellen.",
     "Bestellung, vorbestellen, Torte bestellen", "Bestellung",
     ["Bestellen Sie bis 16 Uhr, holen Sie am nächsten Morgen ab."],
     php="<?php if (isset($_POST['name'])) { echo '<p>Danke, ' . htmlspecialchars($_POST['name']) . '!</p>'; } ?>\n"
         "  <form method=\"post\" action=\"bestellung.php\"><p>Name: <input type=\"text\" name=\"name\"> "
         "Bestellung: <input type=\"text\" name=\"was\"> <input type=\"submit\" value=\"Bestellen\"></p></form>")
page("service/gutschein.php", "Gutscheine – " + B, "Gutscheine der Bäckerei Sonnenkorn verschenken.",
     "Gutschein, Geschenk", "Gutscheine",
     ["Ein Gutschein für Brot und Kuchen ist ein Geschenk, das immer passt."],
     php="<p>Stand: <?php echo date('d.m.Y'); ?></p>")

page("rezepte/index.html", "Rezepte – " + B, "Rezepte aus der Backstube zum Nachbacken: Brot, Plätzchen und mehr.",
     "Rezepte, Brot backen, Plätzchen, Backen", "Rezepte zum Nachbacken",
     ["Hier verraten wir einige Rezepte aus unserer Backstube."],
     links=[("brot-backen.html", "Brot backen"), ("plaetzchen.htm", "Plätzchen"), ("rezept.php?id=1", "Rezept des Monats")])
page("rezepte/brot-backen.html", "Brot backen – " + B, "Brot selbst backen: ein einfaches Rezept für Anfänger.",
     "Brot backen, Rezept, Sauerteig, Hefe", "Brot backen",
     ["Brot backen ist einfacher, als man denkt: 500 g Mehl, 350 ml Wasser, Salz und etwas Sauerteig.",
      "Mehr über Sauerteig lesen Sie <a href=\"../brot/sauerteig.htm\">hier</a>."])
page("rezepte/plaetzchen.htm", "Plätzchen – " + B, "Weihnachtsplätzchen: Vanillekipferl, Zimtsterne und Butterplätzchen.",
     "Plätzchen, Weihnachtsplätzchen, Vanillekipferl, Zimtsterne", "Weihnachtsplätzchen",
     ["Vanillekipferl, Zimtsterne und Butterplätzchen – so backen wir die Weihnachtsplätzchen."], entities=True)
page("rezepte/rezept.php", "Rezept des Monats – " + B, "Das Rezept des Monats aus der Bäckerei Sonnenkorn.",
     "Rezept des Monats", "Rezept des Monats",
     ["Jeden Monat ein neues Rezept."],
     php="<?php $id = isset($_GET['id']) ? (int)$_GET['id'] : 1; echo '<p>Rezept Nummer ' . $id . '</p>'; ?>")

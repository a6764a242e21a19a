// The year view of the account window: its figures against the month view's
// month lines, its controls for screen readers, its colours from the palette
// (light and dark), saving and printing it.
#include "Archiv.h"
#include "Jahresansicht.h"
#include "Jahresgrafik.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "LimitsDatei.h"
#include "OdsLesen.h"
#include "Paletten.h"
#include "TabellenExport.h"
#include "Texte.h"
#include "Zustand.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

const QString t = QStringLiteral("Köln");

Eintrag am(int jahr, int monat, int tag, double minuten, double kosten) {
    return Eintrag{t, Zeitpunkt(jahr, monat, tag, 20, 0, 0), Minuten(minuten), kosten};
}

// A prepared year seen on 15 March 2000: every month booked but May (its
// slot still holds May 1998) and October (empty); half Pfennige, a full
// slot, a connection of 25 hours.
void jahrFuellen(TDaten& daten) {
    TBenutzer& b = daten.benutzer(1);
    b.Monat = 3;
    const auto monat = [&](int m) -> TMonat& { return b.Monate.at(static_cast<size_t>(m)); };
    SlotFuellen(monat(4), {am(1999, 4, 2, 30, 1.5), am(1999, 4, 3, 30, 2)});
    SlotFuellen(monat(5), {am(1998, 5, 2, 30, 99)});
    SlotFuellen(monat(6), {am(1999, 6, 5, 1, 30.125)});
    SlotFuellen(monat(7), {am(1999, 7, 1, 25 * 60, 43.59)});
    SlotFuellen(monat(8),
                {am(1999, 8, 5, 1, 0.125), am(1999, 8, 5, 1, 1.5), am(1999, 8, 6, 1, 0.005)});
    QList<Eintrag> voll;
    for (int i = 0; i < 600; ++i)
        voll << am(1999, 9, 1 + i % 28, 3, 0.07 + (i % 7) * 0.011);
    SlotFuellen(monat(9), voll);
    SlotFuellen(monat(11), {am(1999, 11, 30, 10, -1)});
    SlotFuellen(monat(12), {am(1999, 12, 24, 10, 12.34)});
    SlotFuellen(monat(1), {am(2000, 1, 2, 61, 7.77)});
    SlotFuellen(monat(2), {am(2000, 2, 29, 10, 3.33)});
    SlotFuellen(monat(3), {am(2000, 3, 1, 10, 10), am(2000, 3, 14, 15, 2.2)});
}

// "Im Monat: 12,3 DM - 01:00:00" -> {"12,30", "01:00:00"}
std::pair<QString, QString> monatszeileTeile(const QString& zeile) {
    static const QRegularExpression form(QStringLiteral("^Im Monat: (\\S+) DM - (\\S+)$"));
    const auto m = form.match(zeile);
    if (!m.hasMatch()) return {};
    const double betrag = ZahlLesen(m.captured(1)).value_or(-999);
    return {ZweiDezimalen(betrag).replace(QLatin1Char('.'), QLatin1Char(',')), m.captured(2)};
}

// The colour of legend entry `eintrag`'s swatch, as drawn.
QRgb feldfarbe(const TJahresgrafik* g, const QImage& bild, int eintrag) {
    const qreal zeile = g->fontMetrics().height();
    const QRectF e = g->legende().at(eintrag).feld;
    return bild.pixel(
        QRectF(e.left() - zeile - 4, e.top() + 2, zeile, zeile - 2).center().toPoint());
}

} // namespace

class TestJahresansicht : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init();
    void cleanup();

    void jahrWieMonatszeilen_data();
    void jahrWieMonatszeilen();
    void seitenUndZugang();
    void farbenAusPalette_data();
    void farbenAusPalette();
    void grafikBeschriftung_data();
    void grafikBeschriftung();
    void sichern_data();
    void sichern();
    void monatAlsTabelle();
    void druckenAufEinerSeite();
    void okSchliesst();
    void jahrAuswahl();

private:
    void jahrZeigen() {
        form->show();
        form->Ansichten->setCurrentWidget(form->Jahresansicht);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    std::unique_ptr<TestPlattform> plattform_;
    std::unique_ptr<TForm4> form;
};

void TestJahresansicht::init() {
    z = std::make_unique<Zustand>();
    plattform_ = std::make_unique<TestPlattform>();
    plattform_->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    z->Daten.Anzahl = 1;
    z->Daten.benutzer(1).Name.setzeText("Anna");
    z->AktiverBenutzer = 1;
    jahrFuellen(z->Daten);
    form = std::make_unique<TForm4>(*z);
}

void TestJahresansicht::cleanup() {
    form.reset();
    plattform_.reset();
    QApplication::setPalette(QPalette());
    z.reset();
}

void TestJahresansicht::jahrWieMonatszeilen_data() {
    QTest::addColumn<double>("grundgebuehr");
    QTest::newRow("ohne Grundgebühr") << 0.0;
    QTest::newRow("5 DM") << 5.0;
    QTest::newRow("9,99 DM") << 9.99;
    QTest::newRow("halber Pfennig") << 0.005;
}

// Each month with bookings: its total and time in the year's table are the
// month view's month line, to the Pfennig; the others are empty.
void TestJahresansicht::jahrWieMonatszeilen() {
    QFETCH(double, grundgebuehr);
    z->AktuellerTarif.Grundgebuehr = grundgebuehr;
    jahrZeigen();
    QTableWidget* tabelle = form->Jahresansicht->JahrTabelle;
    QCOMPARE(tabelle->rowCount(), 14);
    const QStringList erwarteteMonate{
        QStringLiteral("April 1999"),    QStringLiteral("Mai 1999"),
        QStringLiteral("Juni 1999"),     QStringLiteral("Juli 1999"),
        QStringLiteral("August 1999"),   QStringLiteral("September 1999"),
        QStringLiteral("Oktober 1999"),  QStringLiteral("November 1999"),
        QStringLiteral("Dezember 1999"), QStringLiteral("Januar 2000"),
        QStringLiteral("Februar 2000"),  QStringLiteral("März 2000")};
    QStringList jahr, gesehen;
    for (int r = 0; r < 12; ++r) {
        QCOMPARE(tabelle->item(r, 0)->text(), erwarteteMonate.at(r));
        jahr << tabelle->item(r, 5)->text() + QLatin1Char('|') + tabelle->item(r, 2)->text();
    }

    form->Ansichten->setCurrentIndex(0);
    for (int r = 0; r < 12; ++r) {
        const int monat = (3 + r) % 12 + 1;
        form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(monat - 1));
        const auto [betrag, zeit] = monatszeileTeile(form->Label1->text());
        QVERIFY2(!betrag.isEmpty(), qPrintable(form->Label1->text()));
        const bool gebucht = monat != 5 && monat != 10;
        gesehen << (gebucht ? betrag + QLatin1Char('|') + zeit : QStringLiteral("|"));
    }
    QCOMPARE(jahr, gesehen);
    // The sum line adds the months' totals as shown.
    long long summe = 0;
    for (int r = 0; r < 12; ++r)
        if (const auto w = ZahlLesen(tabelle->item(r, 5)->text())) summe += std::llround(*w * 100);
    QCOMPARE(tabelle->item(12, 0)->text(), QStringLiteral("Summe"));
    QCOMPARE(std::llround(ZahlLesen(tabelle->item(12, 5)->text()).value_or(0) * 100), summe);
    QCOMPARE(tabelle->item(13, 0)->text(), QStringLiteral("Durchschnitt"));
    QVERIFY(form->Jahresansicht->JahrLabel->text().contains(QStringLiteral("Teuerster Monat: ")));
}

void TestJahresansicht::seitenUndZugang() {
    z->AktuellerTarif.Grundgebuehr = 5;
    z->Limits = {};
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTabWidget* seiten = form->Ansichten;
    QCOMPARE(seiten->count(), 2);
    QCOMPARE(seiten->tabText(0), QStringLiteral("&Monat"));
    QCOMPARE(seiten->tabText(1), QStringLiteral("&Jahresübersicht"));
    // The month view comes first, as always; the hidden year page takes no focus.
    QCOMPARE(seiten->currentIndex(), 0);
    QVERIFY(!form->Jahresansicht->isVisible());
    QVERIFY(form->TreeView1->isVisible());

    seiten->setCurrentIndex(1);
    TJahresansicht* j = form->Jahresansicht;
    QVERIFY(j->isVisible());
    QVERIFY(!form->TreeView1->isVisible());
    // Every control says what it is.
    QStringList ohneNamen;
    for (QWidget* w : j->findChildren<QWidget*>())
        if (w->parentWidget() == j &&
            (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
             qobject_cast<QLabel*>(w) || qobject_cast<TJahresgrafik*>(w)) &&
            w->accessibleName().isEmpty())
            ohneNamen << w->objectName() + QLatin1Char('/') +
                             QString::fromLatin1(w->metaObject()->className());
    // And as a screen reader walks the window: the hidden month page is not in
    // the tree, every control of the year page has a name.
    const std::function<void(QAccessibleInterface*)> gehen = [&](QAccessibleInterface* a) {
        if (!a || a->state().invisible) return;
        const auto r = a->role();
        if ((r == QAccessible::Button || r == QAccessible::Table || r == QAccessible::StaticText ||
             r == QAccessible::PageTab || r == QAccessible::Tree) &&
            a->text(QAccessible::Name).trimmed().isEmpty())
            ohneNamen << QStringLiteral("Rolle %1").arg(int(r));
        QVERIFY(a->object() != form->TreeView1);
        for (int i = 0; i < a->childCount(); ++i)
            gehen(a->child(i));
    };
    gehen(QAccessible::queryAccessibleInterface(form.get()));
    QVERIFY2(ohneNamen.isEmpty(), qPrintable(ohneNamen.join(QStringLiteral(", "))));
    QCOMPARE(j->JahrDruckenBtn->text(), QStringLiteral("Jahr drucken"));
    QCOMPARE(j->JahrSichernBtn->text(), QStringLiteral("Jahr sichern"));
    // The chart in words.
    const QString worte = j->Jahresgrafik->accessibleDescription();
    QCOMPARE(worte, JahrBeschreibung(j->jahr()));
    QVERIFY(worte.contains(QStringLiteral("Mai 1999: keine Verbindungen.")));
    QVERIFY(worte.contains(QStringLiteral("März 2000 (laufender Monat): 17,2 DM")));
    QVERIFY(worte.contains(QStringLiteral("Hochrechnung bis Monatsende")));
    QVERIFY(j->Jahresgrafik->focusPolicy() & Qt::TabFocus);
    QCOMPARE(j->JahrLabel->text(), Jahreszeile(j->jahr()));

    // Booked meanwhile: the next showing reads the records afresh.
    seiten->setCurrentIndex(0);
    SlotFuellen(z->Daten.benutzer(1).Monate.at(10), {am(1999, 10, 3, 10, 4)});
    seiten->setCurrentIndex(1);
    QCOMPARE(j->JahrTabelle->item(6, 5)->text(), QStringLiteral("9,00"));
}

void TestJahresansicht::farbenAusPalette_data() {
    QTest::addColumn<int>("thema");
    QTest::newRow("hell") << 0;
    QTest::newRow("KDE dunkel") << 1;
    QTest::newRow("GTK dunkel") << 2;
}

// Nothing in the chart has a colour of its own: background, bars, outline
// and text come from the palette, so a dark theme stays readable. With
// KK_BILDER set, the window is kept as a picture there.
void TestJahresansicht::farbenAusPalette() {
    QFETCH(int, thema);
    QPalette pal = thema == 1 ? kdeDunkel() : thema == 2 ? gtkDunkel() : QApplication::palette();
    pal.setColor(QPalette::Link, QColor(0xc0, 0x20, 0xc0)); // the limit line, easy to find
    QApplication::setPalette(pal);
    z->AktuellerTarif.Grundgebuehr = 5;
    z->Limits = {};
    LimitSetzen(z->Limits, z->Daten, 1, 30);
    jahrZeigen();
    // The window at its designed size: the whole table shows, without scrolling.
    QTableWidget* tabelle = form->Jahresansicht->JahrTabelle;
    QVERIFY(tabelle->visualItemRect(tabelle->item(13, 5)).bottom() < tabelle->viewport()->height());
    TJahresgrafik* g = form->Jahresansicht->Jahresgrafik;
    QVERIFY(g->height() > 120);
    const QImage bild = g->grab().toImage();
    const auto farbe = [&](const QPointF& p) { return bild.pixel(p.toPoint()); };
    const auto nahe = [](QRgb a, const QColor& b) {
        return qAbs(qRed(a) - b.red()) < 48 && qAbs(qGreen(a) - b.green()) < 48 &&
               qAbs(qBlue(a) - b.blue()) < 48;
    };

    QCOMPARE(farbe(QPointF(g->width() - 3, g->height() / 2)), pal.color(QPalette::Base).rgb());
    // April: base fee below, connections above. Each bar and its legend
    // swatch stand out from the base and from today's band, in the palette's
    // colour where that does; the two parts apart from each other.
    const QColor base = pal.color(QPalette::Base), band = pal.color(QPalette::AlternateBase);
    const auto gesehen = [&](const QColor& c) {
        return std::min(kontrast(c, base), kontrast(c, band)) >= 3;
    };
    const QColor grund = QColor(farbe(g->grundgebuehrBalken(0).center()));
    const QColor verbindungen = QColor(farbe(g->verbindungsBalken(0).center()));
    for (const auto& [teil, rolle, legende] :
         {std::tuple{grund, QPalette::Mid, 1}, std::tuple{verbindungen, QPalette::Highlight, 0}}) {
        QVERIFY2(gesehen(teil), qPrintable(teil.name()));
        QCOMPARE(QColor(feldfarbe(g, bild, legende)), teil);
        if (gesehen(pal.color(rolle))) QCOMPARE(teil, pal.color(rolle));
    }
    QVERIFY(kontrast(grund, verbindungen) > 1.2 || grund.hue() != verbindungen.hue());
    QCOMPARE(QColor(farbe(g->grundgebuehrBalken(11).center())), grund); // on today's band
    QVERIFY(g->verbindungsBalken(0).bottom() <= g->grundgebuehrBalken(0).top() + 0.5);
    // Empty months have no bar.
    QVERIFY(g->grundgebuehrBalken(1).isEmpty() && g->verbindungsBalken(1).isEmpty());
    // Today's month: its forecast as an outline above the bar.
    const QRectF prognose = g->hochrechnungsRahmen(11);
    QVERIFY(!prognose.isEmpty());
    QVERIFY(prognose.top() < g->verbindungsBalken(11).top());
    // The limit line across.
    const qreal y = g->limitHoehe();
    QVERIFY(y > 0);
    int limitPunkte = 0, textPunkte = 0;
    for (int x = 0; x < bild.width(); ++x) {
        if (bild.pixel(x, qRound(y)) == pal.color(QPalette::Link).rgb() ||
            bild.pixel(x, qRound(y) - 1) == pal.color(QPalette::Link).rgb())
            ++limitPunkte;
    }
    for (int yy = 0; yy < bild.height(); ++yy)
        for (int x = 0; x < 60; ++x)
            if (nahe(bild.pixel(x, yy), pal.color(QPalette::Text))) ++textPunkte;
    QVERIFY2(limitPunkte > g->width() / 2, qPrintable(QString::number(limitPunkte)));
    QVERIFY(textPunkte > 10); // the scale, in the palette's text colour

    // The table and the window follow the palette too.
    QCOMPARE(form->Jahresansicht->JahrTabelle->palette().color(QPalette::Base),
             pal.color(QPalette::Base));

    const QString ordner = qEnvironmentVariable("KK_BILDER");
    if (!ordner.isEmpty()) {
        QCoreApplication::processEvents();
        // On a real display, what the X server shows; else the window drawn.
        QPixmap fenster = QGuiApplication::platformName() == QLatin1String("xcb")
                              ? form->screen()->grabWindow(form->winId())
                              : form->grab();
        QVERIFY(!fenster.isNull());
        const QString datei =
            QDir(ordner).filePath(thema == 2   ? QStringLiteral("jahresansicht-dunkel.png")
                                  : thema == 1 ? QStringLiteral("jahresansicht-kde-dunkel.png")
                                               : QStringLiteral("jahresansicht-hell.png"));
        QVERIFY(fenster.save(datei));
        qInfo("Bild: %s", qPrintable(datei));
    }
}

void TestJahresansicht::grafikBeschriftung_data() {
    QTest::addColumn<int>("punkte");
    QTest::newRow("wie entworfen") << 0;
    QTest::newRow("14 pt") << 14;
}

// Over 1000 DM, one month far above the rest, at a larger font too: the
// scale is whole amounts from 0 DM, evenly apart and uncut; the limit's
// amount stands clear of it; every month with bookings shows its amount at
// a bar of a few pixels at least.
void TestJahresansicht::grafikBeschriftung() {
    QFETCH(int, punkte);
    SlotFuellen(z->Daten.benutzer(1).Monate.at(1), {am(2000, 1, 2, 61, 3824.98)});
    z->AktuellerTarif.Grundgebuehr = 5;
    z->Limits = {};
    LimitSetzen(z->Limits, z->Daten, 1, 150);
    jahrZeigen();
    TJahresgrafik* g = form->Jahresansicht->Jahresgrafik;
    if (punkte > 0) {
        QFont f = g->font();
        f.setPointSize(punkte);
        g->setFont(f);
    }
    const QFontMetricsF masse(g->font());
    const QImage bild = g->grab().toImage();
    const int textgrau = qGray(g->palette().color(QPalette::Text).rgb());
    // Pixels of about the text's colour within a label's field.
    const auto tinte = [&](const QRectF& feld) {
        int n = 0;
        const QRect r = feld.toAlignedRect().intersected(bild.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qAbs(qGray(bild.pixel(x, y)) - textgrau) < 64) ++n;
        return n;
    };

    const auto skala = g->skala();
    QVERIFY(skala.size() >= 3);
    static const QRegularExpression ganz(QStringLiteral("^(\\d+) DM$"));
    QCOMPARE(skala.first().text, QStringLiteral("0 DM"));
    const double schritt = ganz.match(skala.at(1).text).captured(1).toDouble();
    for (int i = 0; i < skala.size(); ++i) {
        const auto& marke = skala.at(i);
        const auto treffer = ganz.match(marke.text);
        QVERIFY2(treffer.hasMatch(), qPrintable(marke.text));
        QCOMPARE(treffer.captured(1).toDouble(), i * schritt);
        QVERIFY2(marke.feld.left() >= 0 &&
                     masse.horizontalAdvance(marke.text) <= marke.feld.width() + 0.5,
                 qPrintable(marke.text));
        QVERIFY(tinte(marke.feld) > 5);
        if (i > 0) QVERIFY(marke.feld.bottom() <= skala.at(i - 1).feld.top());
    }
    QVERIFY((skala.size() - 1) * schritt >= 3829.98);

    const auto legende = g->legende();
    QCOMPARE(legende.constLast().text, QStringLiteral("Monatslimit: 150 DM"));
    for (int i = 0; i < legende.size(); ++i) {
        QVERIFY(tinte(legende.at(i).feld) > 5);
        QVERIFY(legende.at(i).feld.right() <= g->width());
        for (int k = i + 1; k < legende.size(); ++k)
            QVERIFY(!legende.at(i).feld.intersects(legende.at(k).feld));
        for (const auto& marke : skala)
            QVERIFY(!legende.at(i).feld.intersects(marke.feld));
    }

    int mitBuchungen = 0;
    for (int nr = 0; nr < 12; ++nr) {
        const Jahresmonat& m = g->jahr().monate.at(nr);
        const auto wert = g->betrag(nr);
        if (!m.gezaehlt) {
            QVERIFY(wert.text.isEmpty());
            continue;
        }
        ++mitBuchungen;
        // The month line's amount, or whole DM where that is too wide.
        QVERIFY2(wert.text + QStringLiteral(" DM") == GeldText(m.gesamt) ||
                     wert.text == QString::number(std::llround(m.gesamt)),
                 qPrintable(wert.text));
        QVERIFY(wert.feld.top() >= 0);
        QVERIFY2(tinte(wert.feld) > 3, qPrintable(wert.text));
        if (nr < 11) QVERIFY(!wert.feld.intersects(g->betrag(nr + 1).feld));
        const QRectF balken = g->grundgebuehrBalken(nr) | g->verbindungsBalken(nr);
        QVERIFY(!wert.feld.intersects(balken));
        QVERIFY2(balken.height() >= 3, qPrintable(QString::number(nr)));
        // Drawn so: bar colours in the bar's middle column.
        int punkteImBalken = 0;
        for (int y = 0; y < bild.height(); ++y) {
            const QRgb p = bild.pixel(qRound(balken.center().x()), y);
            // The limit's line may run across a low bar.
            if (p == feldfarbe(g, bild, 0) || p == feldfarbe(g, bild, 1) ||
                p == g->palette().color(QPalette::Link).rgb())
                ++punkteImBalken;
        }
        QVERIFY2(punkteImBalken >= 3,
                 qPrintable(QStringLiteral("%1: %2 Punkte, Balken %3 hoch, Bild %4")
                                .arg(nr)
                                .arg(punkteImBalken)
                                .arg(balken.height())
                                .arg(bild.height())));
    }
    QCOMPARE(mitBuchungen, 10);
}

void TestJahresansicht::sichern_data() {
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("datei");
    QTest::newRow("CSV") << QStringLiteral("CSV-Datei (*.csv)") << QStringLiteral("jahr")
                         << QStringLiteral("jahr.csv");
    QTest::newRow("Tabelle") << QStringLiteral("OpenDocument-Tabelle (*.ods)")
                             << QStringLiteral("jahr") << QStringLiteral("jahr.ods");
    QTest::newRow("Tabelle nach Endung")
        << QStringLiteral("CSV-Datei (*.csv)") << QStringLiteral("jahr.ods")
        << QStringLiteral("jahr.ods");
}

void TestJahresansicht::sichern() {
    QFETCH(QString, typ);
    QFETCH(QString, name);
    QFETCH(QString, datei);
    z->AktuellerTarif.Grundgebuehr = 5;
    jahrZeigen();
    const QDir ordner(plattform_->verzeichnis.pfad());
    plattform_->dialoge.gewaehlterFilter = typ;
    plattform_->dialoge.antworten.push_back(ordner.filePath(name));
    form->Jahresansicht->JahrSichernBtn->click();
    const Gezeigt& dialog = plattform_->dialoge.gezeigt.constLast();
    QCOMPARE(dialog.art, QStringLiteral("speichern"));
    QCOMPARE(dialog.vorschlag, QStringLiteral("Jahresübersicht April1999-März2000"));
    QCOMPARE(dialog.text, QStringLiteral("CSV-Datei (*.csv);;OpenDocument-Tabelle (*.ods)"));
    const QByteArray inhalt = lesen(ordner.filePath(datei));
    if (datei.endsWith(QLatin1String(".csv"))) {
        QCOMPARE(inhalt, JahrAlsCsv(form->Jahresansicht->jahr()));
    } else {
        const auto eintraege = ZipEintraege(inhalt);
        QCOMPARE(eintraege.size(), 3);
        QVERIFY(eintraege.at(2).inhalt.contains("März 2000"));
    }
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1); // no error box

    // Cancelled: nothing written.
    plattform_->dialoge.antworten.push_back(QVariant());
    form->Jahresansicht->JahrSichernBtn->click();
    QCOMPARE(ordner.entryList(QDir::Files).size(), 1);

    // Under the same name again: asked first, for the name as written.
    const QByteArray vorher = lesen(ordner.filePath(datei));
    plattform_->dialoge.gezeigt.clear();
    plattform_->dialoge.antworten.push_back(ordner.filePath(name));
    plattform_->dialoge.antworten.push_back(false);
    form->Jahresansicht->JahrSichernBtn->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);
    QCOMPARE(plattform_->dialoge.gezeigt.at(1).art, QStringLiteral("warnung"));
    QVERIFY(plattform_->dialoge.gezeigt.at(1).text.contains(ordner.filePath(datei)));
    QCOMPARE(lesen(ordner.filePath(datei)), vorher);
}

// The month view's save dialog offers the table too, and its sum row shows
// the month line's amount.
void TestJahresansicht::monatAlsTabelle() {
    z->AktuellerTarif.Grundgebuehr = 5;
    form->show();
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2)); // März
    const QDir ordner(plattform_->verzeichnis.pfad());
    plattform_->dialoge.gewaehlterFilter = QStringLiteral("OpenDocument-Tabelle (*.ods)");
    plattform_->dialoge.antworten.push_back(ordner.filePath(QStringLiteral("März2000")));
    form->Button2->click();
    QVERIFY(plattform_->dialoge.gezeigt.constLast().text.endsWith(
        QStringLiteral(";;OpenDocument-Tabelle (*.ods)")));
    const auto eintraege = ZipEintraege(lesen(ordner.filePath(QStringLiteral("März2000.ods"))));
    QCOMPARE(eintraege.size(), 3);
    const auto zeilen = OdsZellen(eintraege.at(2).inhalt);
    QCOMPARE(zeilen.size(), 5); // header, two connections, base fee, sum
    QCOMPARE(zeilen.at(1).at(5).text, QStringLiteral("Köln"));
    QCOMPARE(zeilen.at(4).at(4).text, monatszeileTeile(form->Label1->text()).first);
}

void TestJahresansicht::druckenAufEinerSeite() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QSKIP("pdftotext/pdfinfo fehlen (Paket poppler-utils)");
    z->AktuellerTarif.Grundgebuehr = 5;
    jahrZeigen();
    const QString pdf = QDir(plattform_->verzeichnis.pfad()).filePath(QStringLiteral("jahr.pdf"));
    plattform_->dialoge.druckerEinrichten = [pdf](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        drucker.setPageSize(QPageSize(QPageSize::A4));
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Jahresansicht->JahrDruckenBtn->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1); // no error box
    const auto lauf = [](const QString& programm, const QStringList& argumente) {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = lauf(pdfinfo, {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Jahresübersicht April1999-März2000")), qPrintable(info));
    const QString text = lauf(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Jahresübersicht April 1999 bis März 2000")));
    // The page's heading: whose year, and the page's number.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "Anna – Jahresübersicht April 1999 bis März 2000\\s+Seite 1 von 1"))),
             qPrintable(text));
    // The window's column names, the unit on a line of its own.
    QStringList spalten;
    for (int s = 0; s < form->Jahresansicht->JahrTabelle->columnCount(); ++s)
        spalten << form->Jahresansicht->JahrTabelle->horizontalHeaderItem(s)->text().remove(
            QStringLiteral(" (DM)"));
    QCOMPARE(JahrDruckzeilen(form->Jahresansicht->jahr())
                 .at(4)
                 .split(QRegularExpression(QStringLiteral("\\s+"))),
             spalten);
    QVERIFY(text.contains(QStringLiteral("Teuerster Monat: ")));
    // The printed table is the window's.
    const QStringList gedruckt = gefaltet(text.split(QLatin1Char('\n')));
    QVERIFY(
        gedruckt.contains(gefaltet({JahrDruckzeilen(form->Jahresansicht->jahr()).at(5)}).first()));
}

void TestJahresansicht::okSchliesst() {
    jahrZeigen();
    form->Jahresansicht->JahrOkBtn->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
}

// The years before from the archive: "Letzte 12 Monate" first, then every
// year with bookings; each month beside the same month a year earlier;
// "Alle Benutzer" only where no other user has a password.
void TestJahresansicht::jahrAuswahl() {
    QTemporaryDir ordner;
    z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
    QVERIFY(z->archiv()->ersterImport(z->Daten).ok());
    z->Daten.Anzahl = 2;
    z->Daten.benutzer(2).Name.setzeText("Bert");
    z->Daten.benutzer(2).Kennwort.setzeText("geheim");
    jahrZeigen();
    TJahresansicht* j = form->Jahresansicht;
    QStringList wahl;
    for (int i = 0; i < j->JahrAuswahl->count(); ++i)
        wahl << j->JahrAuswahl->itemText(i);
    QCOMPARE(wahl, (QStringList{"Letzte 12 Monate", "2000", "1999", "1998"}));
    QCOMPARE(j->jahr().monate.constLast().monat, 3); // the slots' twelve months
    QVERIFY(!j->BenutzerAuswahl->isVisible());

    j->JahrAuswahl->setCurrentIndex(2);
    QCOMPARE(j->jahr().monate.size(), 12);
    QCOMPARE(j->jahr().monate.constFirst().jahr, 1999);
    QCOMPARE(j->jahr().monate.constFirst().monat, 1);
    QCOMPARE(j->jahr().monate.at(3).gesamt, 3.5); // April: 1,50 + 2,00
    QVERIFY(!j->jahr().monate.at(4).gezaehlt);    // May 1999: none
    QCOMPARE(JahrUeberschrift(j->jahr()),
             QStringLiteral("Jahresübersicht Januar 1999 bis Dezember 1999"));
    const int spalte = j->JahrTabelle->columnCount() - 1;
    QCOMPARE(j->JahrTabelle->horizontalHeaderItem(spalte)->text(), QStringLiteral("Vorjahr (DM)"));
    QCOMPARE(j->JahrTabelle->item(4, spalte)->text(), QStringLiteral("99,00")); // May 1998
    QCOMPARE(j->JahrTabelle->item(3, spalte)->text(), QString());
    QVERIFY(j->JahrLabel->text().contains(QStringLiteral("ein Jahr früher: 99 DM")));
    // Paper and file carry the same column, the page still 80 wide.
    const QStringList druck = JahrDruckzeilen(j->jahr());
    QVERIFY(druck.at(4).endsWith(QStringLiteral("Vorjahr")));
    QVERIFY(druck.at(9).endsWith(QStringLiteral("99,00"))); // May 1998
    QVERIFY(druck.contains(QStringLiteral("Dieselben Monate ein Jahr früher: 99 DM")));
    for (const QString& zeile : druck)
        QVERIFY2(zeile.size() <= 80, qPrintable(zeile));
    const QStringList csv = QString::fromUtf8(JahrAlsCsv(j->jahr())).split(QStringLiteral("\r\n"));
    QVERIFY(csv.at(0).endsWith(QStringLiteral(";Vorjahr (DM)")));
    QVERIFY(csv.at(5).endsWith(QStringLiteral(";99,00")));
    QVERIFY(csv.at(13).endsWith(QStringLiteral(";99,00"))); // Summe
    const auto ods = JahrAlsOds(j->jahr());
    QVERIFY(ods);
    const auto zellen = OdsZellen(ZipEintraege(*ods).value(2).inhalt);
    QCOMPARE(zellen.value(0).value(6).text, QStringLiteral("Vorjahr (DM)"));
    QCOMPARE(zellen.value(5).value(6).text, QStringLiteral("99,00"));
    QCOMPARE(zellen.value(13).value(6).formel, QStringLiteral("of:=SUM([.G2:.G13])"));

    z->Daten.benutzer(2).Kennwort.leeren();
    form->hide();
    jahrZeigen();
    QVERIFY(j->BenutzerAuswahl->isVisible());
    QCOMPARE(j->BenutzerAuswahl->itemText(1), QStringLiteral("Alle Benutzer"));
    QCOMPARE(j->JahrAuswahl->currentText(), QStringLiteral("1999"));
    j->BenutzerAuswahl->setCurrentIndex(1);
    QCOMPARE(j->jahr().monate.at(3).gesamt, 3.5); // Bert has none
}

QTEST_MAIN(TestJahresansicht)
#include "test_jahresansicht.moc"

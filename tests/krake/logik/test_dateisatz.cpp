// Files that change together: written as one set or not at all, and a set
// interrupted by a crash finished, or forgotten, at the next start.
#include "DateiTestHilfe.h"
#include "Dateisystem.h"
#include "Fassungen.h"
#include "LimitsDatei.h"
#include "Protokoll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kk;
using namespace kk::test;

namespace {

QByteArray kodiert(const QString& pfad) {
    return QFile::encodeName(pfad);
}

mode_t modus(const QString& pfad) {
    struct stat st {};
    ::stat(kodiert(pfad).constData(), &st);
    return st.st_mode & 07777;
}

// The settings as a user leaves them: a user with a limit, a tariff with a
// band.
void einstellungen(Zustand* z, const char* name) {
    z->Daten.Anzahl = 1;
    z->Daten.benutzer(1).Name.setzeText(name);
    z->Tarife.tarif(1).Name.setzeText(name);
    z->Tarifzeiten.zu(1).zeiten = {Zeitband{0x01, 0, 60, 1, {}}};
    LimitSetzen(z->Limits, z->Daten, 1, 20);
}

} // namespace

class DateisatzTest : public QObject, FrischeDateien {
    Q_OBJECT

    QString ort(const QString& name) const { return p->verzeichnis.pfad() + '/' + name; }
    QStringList imOrdner() const {
        return QDir(p->verzeichnis.pfad())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    QStringList einstellungsDateien() const {
        return {DatenPfad(), TarifePfad(), TarifzeitenPfad(), LimitsPfad()};
    }
    std::vector<QByteArray> inhalte() const {
        std::vector<QByteArray> v;
        for (const QString& pfad : einstellungsDateien())
            v.push_back(lesen(pfad));
        return v;
    }

    // Leaves the state of a set killed after its temporary files (and, when
    // `durabel`, its record) were written, with the first `umbenannt` of them
    // renamed already.
    void unterbrochen(const std::vector<Neufassung>& satz, bool durabel, size_t umbenannt) {
        Umbenennungen liste;
        for (const Neufassung& f : satz) {
            Umbenennung u{{}, SchreibZiel(kodiert(f.pfad))};
            QCOMPARE(TempSchreiben(u.ziel, f.inhalt, 0644, u.temp), 0);
            liste.push_back(u);
        }
        if (durabel) QCOMPARE(ProtokollSchreiben(kodiert(SpeicherungPfad()), liste, 0644), 0);
        for (size_t i = 0; i < umbenannt; ++i)
            QCOMPARE(::rename(liste[i].temp.constData(), liste[i].ziel.constData()), 0);
    }

private slots:
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    // One file that cannot be replaced, or no room, or no place for the
    // record: refused before anything is renamed, with the reason of a single
    // save; every file stays as it was and nothing is left beside them.
    void allesOderNichts_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("grund");
        const QString ordner = "Unter diesem Namen gibt es bereits einen Ordner.";
        QTest::newRow("erste ein Ordner") << "a.kkd"
                                          << "ordner" << ordner;
        QTest::newRow("mittlere ein Ordner") << "b.json"
                                             << "ordner" << ordner;
        QTest::newRow("letzte ein Ordner") << "c.bin"
                                           << "ordner" << ordner;
        QTest::newRow("mittlere schreibgeschützt") << "b.json"
                                                   << "datei-ro"
                                                   << "Die Datei ist schreibgeschützt.";
        QTest::newRow("letzte keine Datei") << "c.bin"
                                            << "fifo"
                                            << "Das ist keine gewöhnliche Datei.";
        QTest::newRow("Platte voll bei der letzten")
            << "c.bin"
            << "voll"
            << "Auf dem Datenträger ist nicht genug Platz.";
        QTest::newRow("Ordner statt Protokoll") << "Speicherung.kkc"
                                                << "ordner" << ordner;
    }
    void allesOderNichts() {
        QFETCH(QString, datei);
        QFETCH(QString, was);
        QFETCH(QString, grund);
        const std::vector<Neufassung> satz{{ort("a.kkd"), "neu-a", {}},
                                           {ort("b.json"), "neu-b", {}},
                                           {ort("c.bin"), QByteArray(5000, 'c'), {}}};
        for (const Neufassung& f : satz)
            if (f.pfad != ort(datei) || was == "voll" || was == "datei-ro")
                schreiben(f.pfad, QByteArray("alt"));
        const QByteArray hindernis = kodiert(ort(datei));
        if (was == "ordner") QVERIFY(::mkdir(hindernis.constData(), 0755) == 0);
        if (was == "fifo") QVERIFY(::mkfifo(hindernis.constData(), 0644) == 0);
        if (was == "datei-ro") QVERIFY(::chmod(hindernis.constData(), 0444) == 0);
        const QStringList vorher = imOrdner();

        GemeinsamGespeichert g;
        {
            Dateigrenze grenze(was == "voll" ? 1000 : 1ul << 30);
            g = GemeinsamErsetzen(SpeicherungPfad(), satz);
        }
        QVERIFY(!g.ok());
        QCOMPARE(g.grund(), grund);
        QCOMPARE(g.pfad(), ort(datei));
        QCOMPARE(imOrdner(), vorher);
        for (const Neufassung& f : satz)
            if (QFileInfo(f.pfad).isFile()) QCOMPARE(lesen(f.pfad), QByteArray("alt"));
    }

    // The settings' four files as one set: one that cannot be written stops
    // all, told once, naming it; once it can, all four are written.
    void einstellungenZusammen() {
        einstellungen(z.get(), "Alt");
        QVERIFY(EinstellungenSpeichern(*z).ok());
        const auto alt = inhalte();
        einstellungen(z.get(), "Neu");
        QVERIFY(QDir().rename(TarifzeitenPfad(), ort("weg")));
        QVERIFY(QDir().mkdir(TarifzeitenPfad()));
        QVERIFY(!EinstellungenSpeichern(*z).ok());
        const GemeinsamGespeichert g = EinstellungenSpeichern(*z);
        QCOMPARE(g.pfad(), TarifzeitenPfad());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(TarifzeitenPfad()));
        QCOMPARE(lesen(DatenPfad()), alt[0]);
        QCOMPARE(lesen(TarifePfad()), alt[1]);
        QCOMPARE(lesen(LimitsPfad()), alt[3]);

        QVERIFY(QDir().rmdir(TarifzeitenPfad()));
        QVERIFY(EinstellungenSpeichern(*z).ok());
        DatenLaden(*z);
        TarifeLaden(*z);
        TarifzeitenLaden(*z);
        LimitsLaden(*z);
        QCOMPARE(QString::fromStdString(z->Tarife.tarif(1).Name.text()), QStringLiteral("Neu"));
        QCOMPARE(z->Tarifzeiten.zu(1).zeiten.size(), size_t(1));
        QCOMPARE(LimitVon(z->Limits, z->Daten, 1), 20.0);
        QCOMPARE(imOrdner(), (QStringList{"Daten.kkd", "Limits.json", "Tarife.kkt",
                                          "Tarifzeiten.json", "weg"}));
    }

    // A side file with nothing to hold is not created by the set either.
    void leereSeitendateienFehlen() {
        z->Daten.Anzahl = 1;
        QVERIFY(EinstellungenSpeichern(*z).ok());
        QCOMPARE(imOrdner(), (QStringList{"Daten.kkd", "Tarife.kkt"}));
    }

    // What a set keeps of each file: a link stays a link and its target is
    // written in its own folder; an existing file's mode; the bytes beyond
    // the record of a file that carries them over.
    void jedeDateiWieAllein() {
        QTemporaryDir woanders;
        const QString ziel = woanders.path() + "/ziel";
        schreiben(ziel, QByteArray("alt"));
        QVERIFY(QFile::link(ziel, ort("link.json")));
        schreiben(ort("modus.bin"), QByteArray("alt"));
        QVERIFY(::chmod(kodiert(ort("modus.bin")).constData(), 0640) == 0);
        schreiben(ort("rest.kkd"), QByteArray("ALTER-SATZ+REST"));
        Neufassung rest{ort("rest.kkd"), "NEUER-SATZ", {}};
        rest.art.restBehalten = true;
        QVERIFY(
            GemeinsamSpeichern(z->Aufsicht, SpeicherungPfad(),
                               {{ort("link.json"), "neu", {}}, {ort("modus.bin"), "neu", {}}, rest},
                               Melden::Einmal)
                .ok());
        QVERIFY(QFileInfo(ort("link.json")).isSymLink());
        QCOMPARE(lesen(ziel), QByteArray("neu"));
        QCOMPARE(QDir(woanders.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ziel"});
        QCOMPARE(modus(ort("modus.bin")), mode_t(0640));
        QCOMPARE(lesen(ort("rest.kkd")), QByteArray("NEUER-SATZ+REST"));
        QCOMPARE(imOrdner(), (QStringList{"link.json", "modus.bin", "rest.kkd"}));
    }

    // A start after a crash: a durable record is carried out to its end,
    // wherever the renames stopped; without a durable record the old files
    // stand. Nothing is left beside them either way.
    void nachDemAbsturz_data() {
        QTest::addColumn<bool>("durabel");
        QTest::addColumn<int>("umbenannt");
        QTest::newRow("vor dem Protokoll") << false << 0;
        QTest::newRow("Protokoll, nichts umbenannt") << true << 0;
        QTest::newRow("Protokoll, eine umbenannt") << true << 1;
        QTest::newRow("Protokoll, alle umbenannt") << true << 2;
    }
    void nachDemAbsturz() {
        QFETCH(bool, durabel);
        QFETCH(int, umbenannt);
        einstellungen(z.get(), "Alt");
        QVERIFY(EinstellungenSpeichern(*z).ok());
        const auto alt = inhalte();
        einstellungen(z.get(), "Neu");
        unterbrochen({TarifeFassung(*z), *TarifzeitenFassung(*z)}, durabel, size_t(umbenannt));
        const QByteArray tarife = TarifeFassung(*z).inhalt;
        const QByteArray zeiten = TarifzeitenFassung(*z)->inhalt;

        SpeicherungVollenden();
        QCOMPARE(lesen(TarifePfad()), durabel ? tarife : alt[1]);
        QCOMPARE(lesen(TarifzeitenPfad()), durabel ? zeiten : alt[2]);
        QCOMPARE(lesen(DatenPfad()), alt[0]);
        QCOMPARE(imOrdner(),
                 (QStringList{"Daten.kkd", "Limits.json", "Tarife.kkt", "Tarifzeiten.json"}));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    // A record whose renames fail at start is told, and stays with its
    // temporary files until a later start can finish it.
    void vollendenScheitertErst() {
        einstellungen(z.get(), "Alt");
        QVERIFY(EinstellungenSpeichern(*z).ok());
        einstellungen(z.get(), "Neu");
        unterbrochen({TarifeFassung(*z), *TarifzeitenFassung(*z)}, true, 0);
        const QByteArray zeiten = TarifzeitenFassung(*z)->inhalt;
        QVERIFY(QDir().rename(TarifzeitenPfad(), ort("weg")));
        QVERIFY(QDir().mkpath(TarifzeitenPfad() + "/voll"));
        SpeicherungVollenden();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(QFileInfo::exists(SpeicherungPfad()));
        QVERIFY(QDir().rmpath(TarifzeitenPfad() + "/voll"));
        SpeicherungVollenden();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QCOMPARE(lesen(TarifzeitenPfad()), zeiten);
        QCOMPARE(imOrdner(), (QStringList{"Daten.kkd", "Limits.json", "Tarife.kkt",
                                          "Tarifzeiten.json", "weg"}));
    }

    // A record that is none: cut short before it was renamed into place,
    // damaged, or naming what is no temporary file of the set. It is
    // removed with the temporary files, and nothing is renamed.
    void keinProtokoll_data() {
        QTest::addColumn<QString>("was");
        QTest::newRow("abgerissen") << "abgerissen";
        QTest::newRow("ohne Ende") << "ohne Ende";
        QTest::newRow("Unsinn") << "Unsinn";
        QTest::newRow("fremde Datei") << "fremd";
    }
    void keinProtokoll() {
        QFETCH(QString, was);
        einstellungen(z.get(), "Alt");
        QVERIFY(EinstellungenSpeichern(*z).ok());
        const auto alt = inhalte();
        einstellungen(z.get(), "Neu");
        unterbrochen({TarifeFassung(*z), *TarifzeitenFassung(*z)}, false, 0);
        const QByteArray tarife = kodiert(TarifePfad());
        QByteArray protokoll = ProtokollKodieren({{tarife + ".neu-abcdef", tarife}});
        if (was == "abgerissen") {
            schreiben(SpeicherungPfad() + ".neu-XyZ123", protokoll.left(40));
        } else {
            if (was == "ohne Ende") protokoll.chop(3);
            if (was == "Unsinn")
                protokoll = QByteArrayLiteral("Kostenkrake Speicherung 1\n\0\0Ende\n");
            if (was == "fremd") {
                schreiben(ort("fremd"), QByteArray("fremd"));
                protokoll = ProtokollKodieren({{kodiert(ort("fremd")), tarife}});
            }
            schreiben(SpeicherungPfad(), protokoll);
        }
        SpeicherungVollenden();
        QCOMPARE(inhalte(), alt);
        QStringList erwartet{"Daten.kkd", "Limits.json", "Tarife.kkt", "Tarifzeiten.json"};
        if (was == "fremd") erwartet << "fremd";
        QCOMPARE(imOrdner(), erwartet);
    }
};

QTEST_GUILESS_MAIN(DateisatzTest)
#include "test_dateisatz.moc"

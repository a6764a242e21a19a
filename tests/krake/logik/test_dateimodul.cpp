// The file module's rules, once for every kind of file the programs write:
// links stay links, the checks before a replace in one order with one set of
// reasons, modes, damaged files kept before they are replaced.
#include "DateiTestHilfe.h"
#include "LimitsDatei.h"
#include "Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kk;
using namespace kk::test;

namespace {

struct Art {
    const char* name;
    // Makes the program write the file; the outcome of that write.
    std::function<Ergebnis()> schreiben;
    // Whether the bytes are what that write puts there.
    std::function<bool(const QByteArray&)> geschrieben;
    // Mode of a new file.
    mode_t neuModus;
};

bool hatBand(const QByteArray& text) {
    return text.contains("\"zeiten\"");
}

Ergebnis export_(const QString& pfad) {
    return ExportSchreiben(pfad, QByteArray("Monat;März\n"));
}

mode_t nachUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~m;
}

// The kinds; `verzeichnis` is the data folder, where the export lands too;
// `z` the state the program's files are written from.
std::vector<Art> arten(const QString& verzeichnis, Zustand* z = nullptr) {
    const QString exportPfad = verzeichnis + QStringLiteral("/Monat.csv");
    return {
        {"Daten.kkd",
         [z] {
             z->Daten.Anzahl = 1;
             z->Daten.benutzer(1).Name.setzeText("Anna");
             return DatenSpeichern(*z);
         },
         [](const QByteArray& b) { return b.size() == qsizetype(kDatenGroesse) && b[5] == 'A'; },
         0644},
        {"Tarife.kkt",
         [z] {
             z->Tarife.tarif(1).Name.setzeText("Ort");
             return TarifeSpeichern(*z);
         },
         [](const QByteArray& b) { return b.size() == qsizetype(kTarifeGroesse) && b[1] == 'O'; },
         0644},
        {"Tarifzeiten.json",
         [z] {
             z->Tarife.tarif(3).Name.setzeText("Ortstarif");
             z->Tarifzeiten.zu(3).zeiten = {Zeitband{0x01, 0, 60, 1, {}}};
             return TarifzeitenSpeichern(*z);
         },
         hatBand, 0644},
        {"Limits.json",
         [z] {
             z->Daten.Anzahl = 1;
             z->Daten.benutzer(1).Name.setzeText("Anna");
             LimitSetzen(z->Limits, z->Daten, 1, 20);
             return LimitsSpeichern(*z);
         },
         [](const QByteArray& b) { return b.contains("\"limit\": 20"); }, 0644},
        {"Monat.csv", [exportPfad] { return export_(exportPfad); },
         [](const QByteArray& b) { return b == "Monat;März\n"; }, nachUmask()},
    };
}

mode_t modus(const QString& pfad) {
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

class DateimodulTest : public QObject, FrischeDateien {
    Q_OBJECT

    QString ort(const QString& name) const { return p->verzeichnis.pfad() + '/' + name; }
    Art art(int i) const { return arten(p->verzeichnis.pfad(), z.get()).at(size_t(i)); }
    QStringList imOrdner() const {
        return QDir(p->verzeichnis.pfad())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    void jedeArt() {
        QTest::addColumn<int>("art");
        for (int i = 0; i < int(arten({}).size()); ++i)
            QTest::newRow(arten({})[size_t(i)].name) << i;
    }

private slots:
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    // A new file gets its kind's mode; an existing one keeps its own.
    void modus_data() { jedeArt(); }
    void modus() {
        QFETCH(int, art);
        const Art a = this->art(art);
        const QString pfad = ort(a.name);
        QVERIFY(a.schreiben().ok());
        QVERIFY(a.geschrieben(lesen(pfad)));
        QCOMPARE(::modus(pfad), a.neuModus);
        QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0640) == 0);
        QVERIFY(a.schreiben().ok());
        QCOMPARE(::modus(pfad), mode_t(0640));
        QCOMPARE(imOrdner(), QStringList{a.name});
    }

    // In the per-user folder: the folder and what is in it are narrowed once,
    // and every file the program makes for itself is 0600 whatever the
    // umask; saved documents still follow the umask.
    void privaterOrdner_data() { jedeArt(); }
    void privaterOrdner() {
        QFETCH(int, art);
        const Art a = this->art(art);
        const QByteArray ordner = QFile::encodeName(p->verzeichnis.pfad());
        QVERIFY(::chmod(ordner.constData(), 0755) == 0);
        schreiben(ort("alt.txt"), QByteArray("alt"));
        QVERIFY(::chmod(QFile::encodeName(ort("alt.txt")).constData(), 0664) == 0);
        const mode_t vorher = ::umask(0);
        p->verzeichnis.istPrivat = true;
        OrdnerEinschraenken(p->verzeichnis.pfad());
        const Ergebnis g = a.schreiben();
        const mode_t exportModus = nachUmask();
        ::umask(vorher);
        QVERIFY(g.ok());
        QCOMPARE(::modus(p->verzeichnis.pfad()), mode_t(0700));
        QCOMPARE(::modus(ort("alt.txt")), mode_t(0600));
        QCOMPARE(::modus(ort(a.name)),
                 QByteArray(a.name) == "Monat.csv" ? exportModus : mode_t(0600));
    }

    // A file that is a link stays one; the end of the chain is written, in
    // its own folder. Relative links and chains are followed.
    void verknuepft_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("relativ");
        QTest::addColumn<bool>("kette");
        for (int i = 0; i < int(arten({}).size()); ++i) {
            const QByteArray name = arten({})[size_t(i)].name;
            QTest::newRow(name + " absolut") << i << false << false;
            QTest::newRow(name + " relativ") << i << true << false;
            QTest::newRow(name + " Kette") << i << true << true;
        }
    }
    void verknuepft() {
        QFETCH(int, art);
        QFETCH(bool, relativ);
        QFETCH(bool, kette);
        const Art a = this->art(art);
        QTemporaryDir woanders;
        const QString ziel = woanders.path() + "/ziel";
        QString link = ziel;
        if (relativ) link = QDir(p->verzeichnis.pfad()).relativeFilePath(ziel);
        if (kette) {
            QVERIFY(QFile::link(link, ort("zwischen")));
            link = "zwischen";
        }
        QVERIFY(::symlink(QFile::encodeName(link).constData(),
                          QFile::encodeName(ort(a.name)).constData()) == 0);
        QVERIFY(a.schreiben().ok());
        QVERIFY(a.schreiben().ok());
        QVERIFY(QFileInfo(ort(a.name)).isSymLink());
        QVERIFY(a.geschrieben(lesen(ziel)));
        QCOMPARE(QDir(woanders.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList{"ziel"});
    }

    // What stands in the file's place is refused before anything is
    // written, for every kind with the same reason, checked in one order:
    // a folder (even a write-protected one) is a folder.
    void hindernis_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("grund");
        for (int i = 0; i < int(arten({}).size()); ++i) {
            const QByteArray name = arten({})[size_t(i)].name;
            QTest::newRow(name + " Ordner") << i << "ordner"
                                            << "Unter diesem Namen gibt es bereits einen Ordner.";
            QTest::newRow(name + " Ordner schreibgeschützt")
                << i << "ordner-ro"
                << "Unter diesem Namen gibt es bereits einen Ordner.";
            QTest::newRow(name + " FIFO") << i << "fifo"
                                          << "Das ist keine gewöhnliche Datei.";
            QTest::newRow(name + " schreibgeschützt") << i << "datei-ro"
                                                      << "Die Datei ist schreibgeschützt.";
        }
    }
    void hindernis() {
        QFETCH(int, art);
        QFETCH(QString, was);
        QFETCH(QString, grund);
        const Art a = this->art(art);
        const QByteArray pfad = QFile::encodeName(ort(a.name));
        if (was.startsWith("ordner")) {
            QVERIFY(::mkdir(pfad.constData(), was == "ordner-ro" ? 0555 : 0755) == 0);
        } else if (was == "fifo") {
            QVERIFY(::mkfifo(pfad.constData(), 0644) == 0);
        } else {
            schreiben(ort(a.name), QByteArray("alt"));
            QVERIFY(::chmod(pfad.constData(), 0444) == 0);
        }
        const Ergebnis g = a.schreiben();
        QVERIFY(!g.ok());
        QVERIFY2(g.grund().endsWith(grund), qPrintable(g.grund()));
        QCOMPARE(imOrdner(), QStringList{a.name});
        if (was == "datei-ro") QCOMPARE(lesen(ort(a.name)), QByteArray("alt"));
        ::chmod(pfad.constData(), 0755);
    }

    // A failed write leaves the old file and no temporary file.
    void keineResteNachFehlschlag_data() { jedeArt(); }
    void keineResteNachFehlschlag() {
        QFETCH(int, art);
        const Art a = this->art(art);
        QVERIFY(a.schreiben().ok());
        const QByteArray vorher = lesen(ort(a.name));
        {
            Dateigrenze grenze(2);
            QVERIFY(!a.schreiben().ok());
        }
        QCOMPARE(lesen(ort(a.name)), vorher);
        QCOMPARE(imOrdner(), QStringList{a.name});
    }

    // The program's rules on their own: a damaged file that could not be
    // kept is never replaced until a copy exists; then it is written and
    // forgotten.
    void beschaedigtOhneKopie() {
        const QString pfad = ort("x.bin");
        schreiben(pfad, QByteArray("kaputt"));
        {
            Dateigrenze grenze(2); // no room for the copy
            QVERIFY(!BeschaedigtAufbewahren(z->Aufsicht, pfad, {"Grund", "jetzt", "bis dahin"}));
            QVERIFY(p->dialoge.gezeigt.last().text.contains("bis dahin"));
            QVERIFY(BeschaedigtBekannt(z->Aufsicht, pfad));
            QCOMPARE(DateiSpeichern(z->Aufsicht, pfad, "n", Melden::Nicht).grund(),
                     QStringLiteral("Die vorhandene Datei konnte nicht gesichert werden und wird "
                                    "nicht überschrieben."));
        }
        QCOMPARE(lesen(pfad), QByteArray("kaputt"));
        QVERIFY(DateiSpeichern(z->Aufsicht, pfad, "neu", Melden::Nicht).ok());
        QCOMPARE(lesen(pfad + ".gesichert"), QByteArray("kaputt"));
        QCOMPARE(lesen(pfad), QByteArray("neu"));
        QVERIFY(!BeschaedigtBekannt(z->Aufsicht, pfad));
    }
};

QTEST_GUILESS_MAIN(DateimodulTest)
#include "test_dateimodul.moc"

#pragma once
// Doubles for the seams: a settable clock, a scripted link, scripted dialogs
// that record what was shown, a recording link opener and a temporary data
// directory. Creating a TestPlattform installs them; destroying it removes them.
#include "Auswahldialoge.h"
#include "Seams.h"

#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

namespace kk::test {

class TestUhr : public Uhr {
public:
    double wand = 36526.5; // 2000-01-01 12:00
    qint64 mono = 1000000;
    double jetzt() const override { return wand; }
    qint64 monotonMs() const override { return mono; }
    QString boot = QStringLiteral("boot-1");
    QString bootId() const override { return boot; }
    // Moves both clocks on.
    void weiter(qint64 ms) {
        mono += ms;
        wand += static_cast<double>(ms) / 86400000.0;
    }
};

class TestLink : public LinkAbfrage {
public:
    QString ip;
    int abfragen = 0;
    QString ipText() override {
        ++abfragen;
        return ip;
    }
    int index = 7; // of the link while `ip` is set
    int linkIndex() override { return ip.isEmpty() ? 0 : index; }
    // The counters it answers, and the links they were asked for, in order.
    std::optional<Volumen> stand;
    QList<int> gezaehlt;
    std::optional<Volumen> zaehler(int linkIndex) override {
        gezaehlt << linkIndex;
        return stand;
    }
};

// One dialog that was shown.
struct Gezeigt {
    QString art; // "nachricht", "hinweis", "bestaetigung", "warnung", "fehlerbox", "ausnahme",
                 // "wiederholen", "eingabe", "kennwort", "speichern", "drucken"
    QString titel;
    QString text;
    QString vorschlag;
};

class TestDialoge : public Dialoge, public Auswahldialoge {
public:
    // Answers, taken in order: bool for questions and the print dialog,
    // QString for input, password and save boxes; an invalid QVariant stands
    // for "Abbrechen". With no answer left: Nein, the proposed text, Abbrechen.
    std::deque<QVariant> antworten;
    QList<Gezeigt> gezeigt;
    // Runs while a box is shown (before it returns), e.g. to let timers fire
    // inside the modal wait.
    std::function<void(const Gezeigt&)> waehrend;

    void nachricht(const QString& text) override;
    bool bestaetigung(const QString& text) override;
    bool warnung(const QString& text) override;
    void fehlerbox(const QString& text) override;
    void ausnahme(const QString& text) override;
    bool wiederholen(const QString& text) override;
    QString eingabe(const QString& titel, const QString& prompt, const QString& vorschlag) override;
    std::optional<QString> kennwort(const QString& titel, const QString& prompt) override;
    void hinweis(const QString& text) override;
    QString speicherDatei(QWidget* eltern, const QString& vorschlag, const QString& filter,
                          QString* gewaehlt = nullptr) override;
    // The file type the next save dialogs report as chosen; empty: the first
    // of the filter.
    QString gewaehlterFilter;
    bool druckDialog(QWidget* eltern, QPrinter& drucker) override;
    // The printer handed to the last print dialog is set up by this, if given
    // (e.g. to print to a PDF file).
    std::function<void(QPrinter&)> druckerEinrichten;

    QStringList texte() const;

private:
    QVariant naechste();
    void zeige(const Gezeigt& g);
};

class TestOeffner : public LinkOeffner {
public:
    QStringList geoeffnet;
    void oeffnen(const QString& adresse) override { geoeffnet << adresse; }
};

class TestVerzeichnis : public DatenVerzeichnis {
public:
    QTemporaryDir dir;
    bool istPrivat = false;
    QString pfad() const override { return dir.path(); }
    bool privat() const override { return istPrivat; }
};

class TestPlattform {
public:
    TestPlattform();
    ~TestPlattform();
    TestUhr uhr;
    TestLink link;
    TestDialoge dialoge;
    TestOeffner oeffner;
    TestVerzeichnis verzeichnis;
};

// Whole content of a file; empty when it cannot be read.
QByteArray lesen(const QString& pfad);
// Writes a file anew; a failure fails the running test.
void schreiben(const QString& pfad, const QByteArray& inhalt);
void schreiben(const QString& pfad, const std::vector<uint8_t>& inhalt);
QByteArray alsBytes(const std::vector<uint8_t>& inhalt);

// Lets writes beyond `bytes` fail, as on a full disk, while it lives.
class Dateigrenze {
public:
    explicit Dateigrenze(unsigned long bytes);
    ~Dateigrenze();
    // Lifts the limit before the end of the scope.
    void aufheben();

private:
    unsigned long alt_ = 0;
    bool aktiv_ = false;
};

// Date-time double of a local date and time.
double Zeitpunkt(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0);

} // namespace kk::test

#pragma once
// The discipline table: code -> full label and short label, kept in DISCCO.XML.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>


// Three fixed-capacity 8-bit (Windows-1252) fields, cut after encoding.
struct TDiscco {
    static constexpr int CapaciteCode = 5;
    static constexpr int CapaciteDiscipline = 80;
    static constexpr int CapaciteAbreviation = 20;

    QByteArray Code;
    QByteArray Discipline;
    QByteArray Abreviation;

    QString CodeTexte() const;
    QString DisciplineTexte() const;
    QString AbreviationTexte() const;
    void DefinirCode(const QString& texte);
    void DefinirDiscipline(const QString& texte);
    void DefinirAbreviation(const QString& texte);
};
using PDiscco = TDiscco*;

// Ordered list that owns its records; the order is the file's, additions at the end.
class TListeDiscco {
public:
    int Count() const { return int(m_records.size()); }
    PDiscco At(int i) const { return m_records[size_t(i)].get(); }
    PDiscco Ajouter(std::unique_ptr<TDiscco> d);
    int IndexDe(const TDiscco* d) const;   // -1 when absent
    void Supprimer(int index);
    void Vider() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<TDiscco>> m_records;
};

// Appends the file's records; returns the number of records in the list afterwards.
// A file that cannot be read to its end keeps the records read before the fault,
// and defaut, when given, receives the message that says so.
int ChargerDISCCO(TListeDiscco& liste, const QString& fichier, QString* defaut = nullptr);
class TLecteurXML;
// What ChargerDISCCO does once the document is open: appends the records read.
void LireDISCCO(TListeDiscco& liste, TLecteurXML& xml);
// Writes the whole list; returns the write-failure report text, empty on success.
QString SauverDISCCO(const TListeDiscco& liste, const QString& fichier);
// The bytes SauverDISCCO writes.
QByteArray OctetsDISCCO(const TListeDiscco& liste);
// The abbreviation of the first record whose code matches (ASCII case ignored), else the code.
QString AbreviationDiscipline(const TListeDiscco& liste, const QString& code);
void CopieDiscco(const TDiscco& source, TDiscco& destination);
// The text without any "<" or ">"; every other character kept in order.
QString SansChevrons(const QString& texte);


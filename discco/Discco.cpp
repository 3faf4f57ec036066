#include "discco/Discco.h"

#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include "platform/LecteurXML.h"
#include "settings/Version.h"
#include "text/TexteASCII.h"

#include <QFileInfo>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QByteArray Coupe(const QString& texte, int capacite)
{
    return CodePage::VersWindows1252(texte).left(capacite);
}

// A value read is already trimmed, but the cut at the field's capacity may leave
// the blank that stood before it at the end; the next reading would trim it, so
// it goes now and a saved table reads back the same.
QByteArray CoupeLue(const QString& texte, int capacite)
{
    QByteArray champ = Coupe(texte, capacite);
    while (champ.endsWith(' '))
        champ.chop(1);
    return champ;
}

// "&", "<" and ">" written as references, so that any stored value reads back as it was.
// A control character has no place in an XML file, not even as a reference:
// it is written as a blank, which reading would make of a tab or a line break anyway.
QString Echappe(const QByteArray& champ)
{
    QString texte = CodePage::DepuisWindows1252(champ);
    for (QChar& c : texte)
        if (c.unicode() < 0x20)
            c = u' ';
    texte.replace(u'&', QLatin1String("&amp;"));
    texte.replace(u'<', QLatin1String("&lt;"));
    texte.replace(u'>', QLatin1String("&gt;"));
    return texte;
}

}  // namespace

QString TDiscco::CodeTexte() const
{
    return CodePage::DepuisWindows1252(Code);
}

QString TDiscco::DisciplineTexte() const
{
    return CodePage::DepuisWindows1252(Discipline);
}

QString TDiscco::AbreviationTexte() const
{
    return CodePage::DepuisWindows1252(Abreviation);
}

void TDiscco::DefinirCode(const QString& texte)
{
    Code = Coupe(texte, CapaciteCode);
}

void TDiscco::DefinirDiscipline(const QString& texte)
{
    Discipline = Coupe(texte, CapaciteDiscipline);
}

void TDiscco::DefinirAbreviation(const QString& texte)
{
    Abreviation = Coupe(texte, CapaciteAbreviation);
}

PDiscco TListeDiscco::Ajouter(std::unique_ptr<TDiscco> d)
{
    m_records.push_back(std::move(d));
    return m_records.back().get();
}

int TListeDiscco::IndexDe(const TDiscco* d) const
{
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].get() == d)
            return int(i);
    return -1;
}

void TListeDiscco::Supprimer(int index)
{
    if (index >= 0 && index < Count())
        m_records.erase(m_records.begin() + index);
}

int ChargerDISCCO(TListeDiscco& liste, const QString& fichier, QString* defaut)
{
    if (!QFileInfo::exists(fichier))
        return liste.Count();

    TLecteurXML xml;
    QString raison;
    if (!xml.ChargerFichier(fichier, &raison) && defaut)
        *defaut = MessageFichierDonneesIllisible(fichier, raison);
    LireDISCCO(liste, xml);
    if (xml.EnErreur() && defaut)
        *defaut = MessageFichierDonneesEndommage(fichier, xml);
    return liste.Count();
}

void LireDISCCO(TListeDiscco& liste, TLecteurXML& xml)
{
    bool dansSection = false;
    // The record between a "Discipline" start tag and its end tag; none elsewhere,
    // so a stray end tag appends nothing and stray field text is dropped.
    std::unique_ptr<TDiscco> courant;
    while (xml.Suivant()) {
        const TLecteurXML::TPartie partie = xml.Partie();
        if (!dansSection) {
            dansSection = partie == TLecteurXML::BaliseDebut && xml.NomEst(QStringLiteral("Disciplines"));
            continue;
        }
        if (partie == TLecteurXML::BaliseDebut && xml.NomEst(QStringLiteral("Discipline"))) {
            courant = std::make_unique<TDiscco>();
        } else if (partie == TLecteurXML::BaliseFin && xml.NomEst(QStringLiteral("Discipline"))) {
            if (courant)
                liste.Ajouter(std::move(courant));
        } else if (partie == TLecteurXML::BaliseFin && xml.NomEst(QStringLiteral("Disciplines"))) {
            dansSection = false;
            courant.reset();
        } else if (partie == TLecteurXML::ContenuTexte && courant) {
            if (xml.NomEst(QStringLiteral("Code")))
                courant->Code = CoupeLue(xml.Texte(), TDiscco::CapaciteCode);
            else if (xml.NomEst(QStringLiteral("Specialite")))
                courant->Discipline = CoupeLue(xml.Texte(), TDiscco::CapaciteDiscipline);
            else if (xml.NomEst(QStringLiteral("Abreviation")))
                courant->Abreviation = CoupeLue(xml.Texte(), TDiscco::CapaciteAbreviation);
        }
    }
}

QString SauverDISCCO(const TListeDiscco& liste, const QString& fichier)
{
    return EcrireFichierDonnees(fichier, OctetsDISCCO(liste));
}

QByteArray OctetsDISCCO(const TListeDiscco& liste)
{
    QString texte = EnteteFichierXML(QStringLiteral("<Orvik_DISCCO>"), VersionTexte, NoticeProduit);
    if (liste.Count() > 0) {
        texte += QStringLiteral("<Disciplines>") + kCRLF;
        for (int i = 0; i < liste.Count(); ++i) {
            const TDiscco& d = *liste.At(i);
            texte += QStringLiteral("<Discipline>") + kCRLF;
            texte += BaliseXML(QStringLiteral("Code"), Echappe(d.Code)) + kCRLF;
            texte += BaliseXML(QStringLiteral("Specialite"), Echappe(d.Discipline)) + kCRLF;
            texte += BaliseXML(QStringLiteral("Abreviation"), Echappe(d.Abreviation)) + kCRLF;
            texte += QStringLiteral("</Discipline>") + kCRLF;
        }
        texte += QStringLiteral("</Disciplines>") + kCRLF;
    }
    texte += QStringLiteral("</Orvik_DISCCO>") + kCRLF;
    return CodePage::VersWindows1252(texte);
}

QString AbreviationDiscipline(const TListeDiscco& liste, const QString& code)
{
    for (int i = 0; i < liste.Count(); ++i)
        if (MemeTexte(liste.At(i)->CodeTexte(), code))
            return liste.At(i)->AbreviationTexte();
    return code;
}

void CopieDiscco(const TDiscco& source, TDiscco& destination)
{
    destination.Code = source.Code.left(TDiscco::CapaciteCode);
    destination.Discipline = source.Discipline.left(TDiscco::CapaciteDiscipline);
    destination.Abreviation = source.Abreviation.left(TDiscco::CapaciteAbreviation);
}

QString SansChevrons(const QString& texte)
{
    QString r = texte;
    r.remove(u'<');
    r.remove(u'>');
    return r;
}

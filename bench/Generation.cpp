/*
 * Generates synthetic staff and student XML files of a chosen size and shape, writes them to files
 * or to single-entry zip archives, and builds long lists of first names. GenererPersonnels and
 * GenererEleves push their text through TSortieGeneree, which buffers up to a mebibyte before
 * handing it to a TEcriture callback; EcrireFichier supplies a callback that writes to a QFile.
 * Every value comes from the record index alone, so the same parameters give the same bytes.
 * Pupils' class codes and language groups use the same formats as the staff file's divisions and
 * groups. EcrireArchiveRepetee streams a head, a repeated motif and a tail through a libzip
 * callback source instead of building the whole document.
 */
#include "bench/Generation.h"
#include "text/Accents.h"
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zip.h>

// Appends to the buffer and flushes once it reaches 1 MiB (1 << 20 bytes), so memory stays bounded
// however large the document grows; the last partial buffer reaches the callback only through an
// explicit Vider.
TSortieGeneree& TSortieGeneree::operator<<(QByteArrayView octets)
{
    m_tampon += octets;
    if (m_tampon.size() >= (1 << 20))
        Vider();
    return *this;
}

// Hands the buffer to the write callback unless it is empty or an earlier write failed; the buffer
// is cleared either way. After the first failure, later output is dropped and every call returns
// false, so generators call it last both to flush the tail and to learn whether anything failed.
bool TSortieGeneree::Vider()
{
    if (!m_tampon.isEmpty() && !m_echec && !m_ecriture(m_tampon))
        m_echec = true;
    m_tampon.clear();
    return !m_echec;
}

namespace {

const char* const NomsFamille[] = {"MARCHETTI", "BERTHELOT", "ROUSSEL", "FAURE",   "LEMAIRE", "GARNIER", "PERRIN",
                                   "LEGRAND",   "DELORME",   "ARNAUD",  "BONNET",  "TESSIER", "PICARD",  "LAMBERT",
                                   "GIRAUD",    "ROY",       "BENOIT",  "MALLET",  "CARON",   "LEF\xC8VRE",
                                   "M\xC9NARD", "D'ALMEIDA", "PRADUNEUF", "MARTIDIN", "ROUBACHAUD", "BOUSEMONT",
                                   "GALLIROUX", "MORRIQUIN", "CHALOQUIN", "MORVENCHAUD", "PRALINEUF"};
const char* const PrenomsPersonnels[] = {"HELENE", "JEAN-FRANCOIS", "THERESE", "CEDRIC",  "CHLOE",        "JEROME",
                                         "VALERIE", "FREDERIC",     "PATRICK", "SOPHIE",  "JOELLE",       "REMI",
                                         "GENEVIEVE", "NADEGE",     "DIDIER",  "ODILE",   "MARIE NOELLE", "LOIC"};
const char* const PrenomsEleves[] = {"LUCAS", "Ma\xEBl", "MATHIS", "M\xE9lissa", "Jules", "Hugo",  "K\xE9vin", "L\xE9\x61",
                                     "Lo\xEF\x63", "Chlo\xE9", "J\xE9r\xE9my", "Zo\xE9", "Ana\xEFs", "No\xE9mie",
                                     "Ga\xEBl", "In\xE8s", "Baptiste", "Nathan", "Adam", "Arthur", "Emma", ""};
const struct {
    const char* code;
    const char* libelle;
} Disciplines[] = {
    {"L0100", "PHILOSOPHIE"},         {"L0202", "LETTRES MODERNES"}, {"L0421", "ALLEMAND"},
    {"L0422", "ANGLAIS"},             {"L0426", "ESPAGNOL"},         {"L1000", "HISTOIRE-GEOGRAPHIE"},
    {"L1300", "MATHEMATIQUES"},       {"L1400", "TECHNOLOGIE"},      {"L1500", "PHYSIQUE-CHIMIE"},
    {"L1600", "SC. VIE ET TERRE"},    {"L1700", "EDUCATION MUSICALE"}, {"L1800", "ARTS PLASTIQUES"},
    {"L1900", "EPS"},
};
const char* const Matieres[] = {"020100", "030201", "030602", "030502", "040300", "061300",
                                "062900", "063000", "100100", "050200", "010100", "080200"};
const char* const Niveaux[] = {"6e", "5e", "4e", "3e"};

// Picks entry i modulo the array's length, so any non-negative index is valid: Cycle(Niveaux, 5)
// gives Niveaux[1].
template <typename T, size_t N>
const T& Cycle(const T (&t)[N], qsizetype i)
{
    return t[size_t(i) % N];
}

// Family names repeat, as in a real establishment, but vary with the index.
QByteArray NomFamille(int i)
{
    constexpr int n = int(std::size(NomsFamille));
    // With the 31 names, i = 40 gives entry 9, ARNAUD. Because 40 / 31 = 1, which is 1 modulo 3,
    // BERTHELOT (entry 1) is appended after a hyphen; one block of 31 indices in three gets
    // compound names.
    QByteArray nom = NomsFamille[i % n];
    if (i / n % 3 == 1)
        nom += QByteArray("-") + NomsFamille[(i / n) % n];
    return nom;
}

QByteArray CodeDivision(int d)
{
    // Divisions cycle through the four levels, adding one division per level for each block of
    // four: d = 5 gives "5e 2" and d = 0 gives "6e 1".
    return QByteArray(Cycle(Niveaux, d)) + ' ' + QByteArray::number(d / 4 + 1);
}

// Mostly teachers, then several other categories: out of a hundred persons.
const struct {
    // Exclusive upper bound on i % 100; the first entry whose bound exceeds it wins, so in every
    // hundred persons 0-1 are DIR, 11-13 SUR and 15-99 ENS.
    int Jusqua;
    const char* Fonction;
} Repartition[] = {{2, "DIR"}, {5, "EDU"}, {6, "DOC"}, {10, "ADF"}, {11, "MDS"}, {14, "SUR"}, {15, "LAB"}, {100, "ENS"}};

const char* Fonction(int i)
{
    for (const auto& r : Repartition)
        if (i % 100 < r.Jusqua)
            return r.Fonction;
    return "ENS";
}

QByteArray IdentifiantPersonne(const TParamPersonnels& p, int i)
{
    // The first PartagentIdentifiant persons all take person 0's identifier, so their IDs repeat
    // in the file.
    if (i < p.PartagentIdentifiant)
        i = 0;
    // Supervisors get L followed by 1000 + i, everyone else 10000 + i: i = 12 gives L1012 and i =
    // 42 gives 10042. The category comes from Fonction(i) even when EcrirePersonne forces ENS.
    return (strcmp(Fonction(i), "SUR") == 0 && !p.UneDiscipline) ? "L" + QByteArray::number(1000 + i)
                                                                  : QByteArray::number(10000 + i);
}

void EcrirePersonne(TSortieGeneree& s, const TParamPersonnels& p, int i)
{
    // Any of the three shape flags makes every person a teacher, so each person then gets a
    // DISCIPLINES block.
    const char* fonction = p.UneDiscipline || p.LibellesUneDiscipline || p.PartagentIdentifiant ? "ENS" : Fonction(i);
    const bool enseignant = strcmp(fonction, "ENS") == 0 || strcmp(fonction, "DOC") == 0;
    const bool homme = i % 2 == 0;
    // Even indices are men with civility 1; women take 3 when i % 5 == 1 and 2 otherwise. The
    // birth year is 1960 + i % 40, and the day is capped at 28 so every month yields a valid date.
    s << "      <INDIVIDU ID=\"" << IdentifiantPersonne(p, i) << "\" TYPE=\""
      << (strcmp(fonction, "SUR") == 0 ? "local" : "epp") << "\">\n"
      << "        <SEXE>" << (homme ? "1" : "2") << "</SEXE>\n"
      << "        <CIVILITE>" << (homme ? "1" : (i % 5 == 1 ? "3" : "2")) << "</CIVILITE>\n"
      << "        <NOM_USAGE>" << NomFamille(i) << "</NOM_USAGE>\n"
      << "        <NOM_PATRONYMIQUE>" << NomFamille(i + 7) << "</NOM_PATRONYMIQUE>\n"
      << "        <PRENOM>" << Cycle(PrenomsPersonnels, i) << "</PRENOM>\n"
      << "        <DATE_NAISSANCE>19" << QByteArray::number(60 + i % 40) << "-"
      << QByteArray::number(1 + i % 12).rightJustified(2, '0') << "-"
      << QByteArray::number(1 + i % 28).rightJustified(2, '0') << "</DATE_NAISSANCE>\n"
      << "        <GRADE>" << (enseignant ? (i % 4 ? "PROF. CERTIFIE" : "PROF. AGREGE") : "PERSONNEL") << "</GRADE>\n"
      << "        <FONCTION>" << fonction << "</FONCTION>\n";
    // Every ninth teacher heads division i % Divisions. TousProfsPrincipauxPremiereDivision makes
    // every person principal of the first division, non-teachers included.
    const bool principal = p.TousProfsPrincipauxPremiereDivision || (strcmp(fonction, "ENS") == 0 && i % 9 == 0);
    // Without divisions there is no code to refer to, so no PROFS_PRINC block is written.
    if (principal && p.Divisions > 0)
        s << "        <PROFS_PRINC>\n          <PROF_PRINC>\n            <CODE_STRUCTURE>"
          << CodeDivision(p.TousProfsPrincipauxPremiereDivision ? 0 : i % p.Divisions)
          << "</CODE_STRUCTURE>\n            <TYPE_STRUCTURE>D</TYPE_STRUCTURE>\n"
          << "            <DATE_DEBUT>2026-09-01</DATE_DEBUT>\n"
          << "          </PROF_PRINC>\n        </PROFS_PRINC>\n";
    if (enseignant) {
        s << "        <DISCIPLINES>\n";
        // A few teachers hold two disciplines.
        const int nb = p.UneDiscipline || p.LibellesUneDiscipline ? 1 : 1 + (i % 10 == 3);
        for (int k = 0; k < nb; ++k) {
            // Documentalists take the first entry but are written with code L8012 and label
            // DOCUMENTATION. UneDiscipline gives everyone entry 6. Otherwise the index steps by 7
            // per person and by 3 for the second discipline through the 13 entries: i = 13, k = 1
            // gives (91 + 3) % 13 = 3.
            const auto& d = strcmp(fonction, "DOC") == 0 ? Disciplines[0]
                            : p.UneDiscipline           ? Disciplines[6]
                                                        : Cycle(Disciplines, i * 7 + k * 3);
            s << "          <DISCIPLINE CODE=\"" << (strcmp(fonction, "DOC") == 0 ? "L8012" : d.code) << "\">\n";
            // Only person 0 repeats its label LibellesUneDiscipline times; everyone else writes
            // exactly one label, and so does person 0 when that value is zero or negative.
            const int libelles = std::max(1, i == 0 ? p.LibellesUneDiscipline : 0);
            for (int l = 0; l < libelles; ++l)
                s << "            <LIBELLE_COURT>"
                  << (strcmp(fonction, "DOC") == 0 ? "DOCUMENTATION" : d.libelle) << "</LIBELLE_COURT>\n";
            s << "            <NB_HEURES>18.00</NB_HEURES>\n          </DISCIPLINE>\n";
        }
        s << "        </DISCIPLINES>\n";
    }
    s << "      </INDIVIDU>\n";
}

void EcrireService(TSortieGeneree& s, int matiere, const std::vector<QByteArray>& enseignants)
{
    // Writes one service whose subject is matiere cycled over the twelve codes, with each listed
    // identifier as a teacher, in list order.
    s << "            <SERVICE CODE_MATIERE=\"" << Cycle(Matieres, matiere) << "\" CODE_MOD_COURS=\"CG\">\n"
      << "              <ENSEIGNANTS>\n";
    for (const QByteArray& id : enseignants)
        s << "                <ENSEIGNANT ID=\"" << id << "\" TYPE=\"epp\"/>\n";
    s << "              </ENSEIGNANTS>\n            </SERVICE>\n";
}

} // namespace

// Writes a fixed establishment header and subject list, then one INDIVIDU per index, then the
// services of each division, the three-division groups and one Spanish group per level.
bool GenererPersonnels(const TParamPersonnels& p, const TEcriture& ecriture)
{
    TSortieGeneree s(ecriture);
    s << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<STS_EDT>\n  <PARAMETRES>\n    <UAJ CODE=\"0990001X\">\n"
      << "      <ACADEMIE>\n        <CODE>99</CODE>\n        <LIBELLE>ACADEMIE DE DEMONSTRATION</LIBELLE>\n"
      << "      </ACADEMIE>\n      <SIGLE>LYC</SIGLE>\n"
      << "      <DENOM_PRINC>LYCEE GENERAL ET TECHNOLOGIQUE</DENOM_PRINC>\n"
      << "      <DENOM_COMPL>DES TROIS RIVIERES</DENOM_COMPL>\n      <ADRESSE>12 AVENUE DES TILLEULS</ADRESSE>\n"
      << "      <CODE_POSTAL>99120</CODE_POSTAL>\n      <COMMUNE>SAINT-AUBIN-L\xC8S-ORVEAU</COMMUNE>\n"
      << "    </UAJ>\n    <ANNEE_SCOLAIRE ANNEE=\"2026\"/>\n    <DATE_EXPORT>2026-09-15</DATE_EXPORT>\n"
      << "  </PARAMETRES>\n  <NOMENCLATURES>\n    <MATIERES>\n";
    for (const char* m : Matieres)
        s << "      <MATIERE CODE=\"" << m << "\">\n        <LIBELLE_COURT>MATIERE " << m
          << "</LIBELLE_COURT>\n        <LIBELLE_LONG>MATI\xC8RE " << m << "</LIBELLE_LONG>\n      </MATIERE>\n";
    s << "    </MATIERES>\n    <MEFS>\n"
      << "      <MEF CODE=\"10310019110\">\n        <LIBELLE_LONG>3EME</LIBELLE_LONG>\n      </MEF>\n"
      << "      <MEF CODE=\"10210001110\">\n        <LIBELLE_LONG>4EME</LIBELLE_LONG>\n      </MEF>\n"
      << "    </MEFS>\n  </NOMENCLATURES>\n  <DONNEES>\n    <INDIVIDUS>\n";
    // Pool of identifiers the services draw their teachers from: persons whose own Fonction(i) is
    // ENS, or everyone under UneDiscipline.
    std::vector<QByteArray> enseignants;
    for (int i = 0; i < p.Personnes; ++i) {
        EcrirePersonne(s, p, i);
        if (strcmp(Fonction(i), "ENS") == 0 || p.UneDiscipline)
            enseignants.push_back(IdentifiantPersonne(p, i));
    }
    // Falls back to person 0 so the pool is never empty and the modulo in the selector below never
    // divides by zero.
    if (enseignants.empty())
        enseignants.push_back(IdentifiantPersonne(p, 0));
    // Spreads picks across the pool by multiplying by 7919: with 50 teachers, k = 3 gives 23757 %
    // 50 = 7.
    const auto enseignant = [&](qsizetype k) { return enseignants[size_t(k * 7919 % qsizetype(enseignants.size()))]; };
    s << "    </INDIVIDUS>\n    <STRUCTURE>\n      <DIVISIONS>\n";
    for (int d = 0; d < p.Divisions; ++d) {
        s << "        <DIVISION CODE=\"" << CodeDivision(d) << "\">\n          <LIBELLE_LONG>DIVISION "
          << CodeDivision(d) << "</LIBELLE_LONG>\n          <EFFECTIF_PREVU>30</EFFECTIF_PREVU>\n          <SERVICES>\n";
        // ToutesDivisionsAuPremier gives each division a single service taught by person 0 alone,
        // instead of ten.
        if (p.ToutesDivisionsAuPremier)
            EcrireService(s, d, {IdentifiantPersonne(p, 0)});
        else
            for (int k = 0; k < 10; ++k) {
                // Some services are shared by two teachers.
                std::vector<QByteArray> ids{enseignant(d * 10 + k)};
                // Among the subjects k = 0..9 only k = 5 matches, so each division has exactly one
                // two-teacher service, and its second teacher is the next pick.
                if (k % 8 == 5)
                    ids.push_back(enseignant(d * 10 + k + 1));
                EcrireService(s, k, ids);
            }
        s << "          </SERVICES>\n        </DIVISION>\n";
    }
    s << "      </DIVISIONS>\n      <GROUPES>\n";
    // Each group Gg belongs to three consecutive divisions modulo the count: with 10 divisions, g
    // = 4 gives divisions 2, 3 and 4 (12, 13 and 14 modulo 10). The Divisions > 0 guard keeps that
    // modulo from dividing by zero.
    for (int g = 0; g < p.Groupes && p.Divisions > 0; ++g) {
        s << "        <GROUPE CODE=\"G" << QByteArray::number(g) << "\">\n          <LIBELLE_LONG>GROUPE "
          << QByteArray::number(g) << "</LIBELLE_LONG>\n          <DIVISIONS_APPARTENANCE>\n";
        for (int k = 0; k < 3; ++k)
            s << "            <DIVISION_APPARTENANCE CODE=\"" << CodeDivision((g * 3 + k) % p.Divisions) << "\"/>\n";
        s << "          </DIVISIONS_APPARTENANCE>\n          <SERVICES>\n";
        EcrireService(s, g, {enseignant(g * 31 + 5)});
        s << "          </SERVICES>\n        </GROUPE>\n";
    }
    // The pupils' language groups, as the students file names them.
    for (qsizetype n = 0; n < qsizetype(std::size(Niveaux)) && p.Divisions > 0; ++n) {
        // Codes such as "6e LV2 ESP" match the group codes that the students file gives one pupil
        // in three.
        s << "        <GROUPE CODE=\"" << Niveaux[n] << " LV2 ESP\">\n          <LIBELLE_LONG>ESPAGNOL LV2 "
          << Niveaux[n] << "</LIBELLE_LONG>\n          <SERVICES>\n";
        EcrireService(s, int(n), {enseignant(n * 17 + 3)});
        s << "          </SERVICES>\n        </GROUPE>\n";
    }
    s << "      </GROUPES>\n    </STRUCTURE>\n  </DONNEES>\n</STS_EDT>\n";
    // Flushes the last partial buffer and returns false if any write failed along the way.
    return s.Vider();
}

namespace {

// Fields a real record carries besides those read.
QByteArray ChampsNonLus(int i)
{
    QByteArray x;
    const char* const noms[] = {"DOUBLEMENT", "CODE_REGIME", "DATE_ENTREE", "CODE_PAYS", "VILLE_NAISS",
                                "CODE_DEPARTEMENT_NAISS", "CODE_COMMUNE_INSEE_NAISS", "CODE_PROVENANCE",
                                "CODE_STATUT", "ADHESION_TRANSPORT", "CODE_MOTIF_SORTIE", "CODE_NATIONALITE",
                                "ACCEPTE_SMS", "TEL_PORTABLE", "MEL", "CODE_ORIGINE_INSCRIPTION"};
    // Sixteen filler elements whose value varies with i % 97, then a fixed previous-year block and
    // four options with codes 030200 to 030203.
    for (const char* n : noms)
        x += QByteArray("<") + n + '>' + QByteArray::number(i % 97 + 1000) + " VALEUR NON LUE</" + n + ">\n";
    x += "<SCOLARITE_AN_DERNIER>\n<CODE_MEF_AN_DERNIER>10210001110</CODE_MEF_AN_DERNIER>\n"
         "<CODE_RNE>0999901Z</CODE_RNE>\n<SIGLE>CLG</SIGLE>\n<DENOM_PRINC>COLL\xC8GE</DENOM_PRINC>\n"
         "<DENOM_COMPL>DES TROIS RIVI\xC8RES</DENOM_COMPL>\n<LL_COMMUNE_INSEE>SAINT-AUBIN-L\xC8S-ORVEAU</LL_COMMUNE_INSEE>\n"
         "<CODE_ACADEMIE>99</CODE_ACADEMIE>\n<LL_ACADEMIE>DEMONSTRATION</LL_ACADEMIE>\n</SCOLARITE_AN_DERNIER>\n"
         "<OPTIONS>\n";
    for (int k = 0; k < 4; ++k)
        x += "<OPTION>\n<NUM_OPTION>" + QByteArray::number(k + 1) + "</NUM_OPTION>\n<CODE_MODALITE_ELECT>S</CODE_MODALITE_ELECT>\n"
             "<CODE_MATIERE>03020" + QByteArray::number(k) + "</CODE_MATIERE>\n</OPTION>\n";
    x += "</OPTIONS>\n";
    return x;
}

// Repeats the ten-byte phrase and cuts it to exactly longueur bytes: 25 gives two copies plus the
// first five bytes of a third. Zero or a negative length gives an empty array.
QByteArray TexteLong(int longueur)
{
    QByteArray x;
    x.reserve(longueur);
    while (x.size() < longueur)
        x += "MARIE-LOU ";
    x.truncate(longueur);
    return x;
}

// The pupils of a file by index: a later year has lost some and gained others.
int NombreIndices(const TParamEleves& p)
{
    // A following year extends the indices by a tenth: 1000 pupils give indices 0-1099. Present
    // drops i % 10 == 9 below 1000, so 100 pupils leave and 100 arrive, keeping the count while
    // changing who is there.
    return p.AnneeSuivante ? p.Eleves + p.Eleves / 10 : p.Eleves;
}

bool Present(const TParamEleves& p, int i)
{
    return !(p.AnneeSuivante && i < p.Eleves && i % 10 == 9);
}

QByteArray ClasseEleve(const TParamEleves& p, int i)
{
    // In a following year one pupil in seven (i % 7 == 3) moves to the next division. max(1,
    // Classes) keeps a zero class count from dividing by zero and then puts everyone in "6e 1".
    return CodeDivision((p.AnneeSuivante && i % 7 == 3 ? i + 1 : i) % std::max(1, p.Classes));
}

QByteArray NomEleve(const TParamEleves& p, int i)
{
    if (p.Homonymes)
        return NomFamille(0);
    // Homonymes gives every pupil the same family name. Otherwise the index is spread by 13, and
    // in a following year pupils with i % 13 == 5 take the neighbouring index, so their name
    // changes between the two files.
    return NomFamille(p.AnneeSuivante && i % 13 == 5 ? i * 13 + 1 : i * 13);
}

QByteArray PrenomEleve(const TParamEleves& p, qsizetype i)
{
    return Cycle(PrenomsEleves, p.Homonymes ? 0 : i);
}

} // namespace

// Writes three sections: pupils, their structures and their options. Each section walks the same
// index range and skips absent pupils, so the id 4000 + i ties the sections together and names the
// same pupil in both years.
bool GenererEleves(const TParamEleves& p, const TEcriture& ecriture)
{
    TSortieGeneree s(ecriture);
    s << "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"2.1\">\n<PARAMETRES>\n"
         "<UAJ>0999901Z</UAJ>\n<ANNEE_SCOLAIRE>" << (p.AnneeSuivante ? "2027" : "2026") << "</ANNEE_SCOLAIRE>\n"
         "<DATE_EXPORT>04/09/" << (p.AnneeSuivante ? "2027" : "2026") << "</DATE_EXPORT>\n"
         "</PARAMETRES>\n<DONNEES>\n<ELEVES>\n";
    // Built once and reused for every pupil when LongueurTextes asks for long names and
    // observations.
    const QByteArray texteLong = TexteLong(p.LongueurTextes);
    const int indices = NombreIndices(p);
    for (int i = 0; i < indices; ++i) {
        if (!Present(p, i))
            continue;
        const QByteArray id = QByteArray::number(4000 + i);
        // The national id grows by 37 per index. The main first name uses i % 21, so it never
        // takes the last of the 22 entries, which PRENOM2 and PRENOM3 can reach. Unless Homonymes
        // is set, one pupil in 17 gets a usage name.
        s << "<ELEVE ELEVE_ID=\"" << id << "\">\n<ID_NATIONAL>" << QByteArray::number(100000000 + i * 37) << "AB"
          << "</ID_NATIONAL>\n<NOM_DE_FAMILLE>" << (p.LongueurTextes ? texteLong : NomEleve(p, i))
          << "</NOM_DE_FAMILLE>\n"
          << (i % 17 == 0 && !p.Homonymes ? "<NOM_USAGE>" + NomFamille(i) + "</NOM_USAGE>\n" : "<NOM_USAGE/>\n")
          << "<PRENOM>" << (p.LongueurTextes ? texteLong : PrenomEleve(p, i % 21))
          << "</PRENOM>\n<PRENOM2>" << PrenomEleve(p, i * 5 + 3) << "</PRENOM2>\n<PRENOM3>"
          << PrenomEleve(p, i * 11 + 21 - i % 2) << "</PRENOM3>\n<CODE_SEXE>" << (i % 2 ? "2" : "1")
          << "</CODE_SEXE>\n<DATE_NAISS>" << QByteArray::number(1 + i % 28).rightJustified(2, '0') << "/"
          << QByteArray::number(1 + i % 12).rightJustified(2, '0') << "/201" << QByteArray::number(i % 4)
          << "</DATE_NAISS>\n<CODE_MEF>10310019110</CODE_MEF>\n";
        if (p.ChampsNonLus)
            s << ChampsNonLus(i);
        if (p.LongueurTextes)
            s << "<OBSERVATIONS>" << texteLong << "</OBSERVATIONS>\n";
        s << "</ELEVE>\n";
    }
    s << "</ELEVES>\n<STRUCTURES>\n";
    // Pupils with i % 200 == 199 keep their ELEVE and OPTION records but get no STRUCTURES_ELEVE.
    for (int i = 0; i < indices; ++i) {
        // A few pupils have left: no class.
        if (i % 200 == 199 || !Present(p, i))
            continue;
        s << "<STRUCTURES_ELEVE ELEVE_ID=\"" << QByteArray::number(4000 + i) << "\">\n";
        // One pupil in three joins the Spanish group of level Cycle(Niveaux, i), a code the staff
        // file also defines.
        if (i % 3 == 0)
            s << "<STRUCTURE>\n<CODE_STRUCTURE>" << Cycle(Niveaux, i) << " LV2 ESP</CODE_STRUCTURE>\n"
              << "<TYPE_STRUCTURE>G</TYPE_STRUCTURE>\n</STRUCTURE>\n";
        // GroupesParEleve adds groups GR 0, GR 1 and so on, with the same codes for every pupil.
        for (int g = 0; g < p.GroupesParEleve; ++g)
            s << "<STRUCTURE>\n<CODE_STRUCTURE>GR " << QByteArray::number(g) << "</CODE_STRUCTURE>\n"
              << "<TYPE_STRUCTURE>G</TYPE_STRUCTURE>\n</STRUCTURE>\n";
        s << "<STRUCTURE>\n<CODE_STRUCTURE>" << ClasseEleve(p, i)
          << "</CODE_STRUCTURE>\n<TYPE_STRUCTURE>D</TYPE_STRUCTURE>\n</STRUCTURE>\n</STRUCTURES_ELEVE>\n";
    }
    s << "</STRUCTURES>\n<OPTIONS>\n";
    for (int i = 0; i < indices; ++i) {
        // Every other pupil has one to three options, unless the shape gives each its many.
        const int options = p.OptionsParEleve > 0 ? p.OptionsParEleve : (i % 2 ? 0 : 1 + i % 3);
        // With no set count, i = 4 gets 1 + 4 % 3 = 2 options. A positive OptionsParEleve gives
        // every present pupil that many options, with codes 100000 + k.
        if (!options || !Present(p, i))
            continue;
        s << "<OPTION ELEVE_ID=\"" << QByteArray::number(4000 + i) << "\">\n";
        // The first option is written with modality O and the following ones with F.
        for (int k = 0; k < options; ++k)
            s << "<OPTIONS_ELEVE>\n<NUM_OPTION>" << QByteArray::number(k + 1) << "</NUM_OPTION>\n"
              << "<CODE_MODALITE_ELECT>" << (k ? "F" : "O") << "</CODE_MODALITE_ELECT>\n<CODE_MATIERE>"
              << (p.OptionsParEleve > 0 ? QByteArray::number(100000 + k) : QByteArray(Cycle(Matieres, i + k)))
              << "</CODE_MATIERE>\n</OPTIONS_ELEVE>\n";
        s << "</OPTION>\n";
    }
    s << "</OPTIONS>\n</DONNEES>\n</BEE_ELEVES>\n";
    return s.Vider();
}

// Opens the file truncated, lets the generator write through a callback that reports whether every
// byte was written, then flushes. An open, write or flush failure prints the path and Qt's error
// text and returns false.
bool EcrireFichier(const QString& chemin, const std::function<bool(const TEcriture&)>& generer)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fprintf(stderr, "Impossible d'écrire %s : %s\n", qPrintable(chemin), qPrintable(f.errorString()));
        return false;
    }
    const bool ok = generer([&f](QByteArrayView o) { return f.write(o.data(), o.size()) == o.size(); });
    if (!ok || !f.flush()) {
        fprintf(stderr, "Impossible d'écrire %s : %s\n", qPrintable(chemin), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

namespace {

// A document made of a head, a motif repeated and a tail, read in slices.
struct TDocumentRepete {
    // The full document is Debut, then Repetitions copies of Motif, then Fin, laid end to end.
    QByteArray Debut, Motif, Fin;
    qint64 Repetitions = 0;
    // Read cursor within the whole document; each open resets it to 0.
    qint64 Position = 0;

    qint64 Taille() const { return Debut.size() + Motif.size() * Repetitions + Fin.size(); }

    // Copies up to taille bytes from Position onward, crossing part boundaries as needed, and
    // returns the count, which is 0 at the end. Inside the motif, debutPartie is the start of the
    // current copy: with a 10-byte head, a 4-byte motif and Position 17, (17 - 10) / 4 * 4 = 4
    // gives 14, so copying starts at motif offset 3 and takes at most 1 byte before the loop moves
    // to the next copy.
    qint64 Lire(char* tampon, qint64 taille)
    {
        qint64 lu = 0;
        while (lu < taille && Position < Taille()) {
            const QByteArray* partie;
            qint64 debutPartie;
            if (Position < Debut.size()) {
                partie = &Debut;
                debutPartie = 0;
            } else if (Position < Debut.size() + Motif.size() * Repetitions) {
                partie = &Motif;
                debutPartie = Debut.size() + (Position - Debut.size()) / Motif.size() * Motif.size();
            } else {
                partie = &Fin;
                debutPartie = Debut.size() + Motif.size() * Repetitions;
            }
            const qint64 n = std::min(taille - lu, partie->size() - (Position - debutPartie));
            memcpy(tampon + lu, partie->constData() + (Position - debutPartie), size_t(n));
            lu += n;
            Position += n;
        }
        return lu;
    }
};

// libzip callback over a TDocumentRepete: opening rewinds it, reading delegates to Lire, stat
// reports only the total size, and errors are reported as zero codes. Any command outside the
// SUPPORTS bitmap returns -1.
zip_int64_t SourceRepetee(void* etat, void* donnees, zip_uint64_t taille, zip_source_cmd_t commande)
{
    auto* doc = static_cast<TDocumentRepete*>(etat);
    switch (commande) {
    case ZIP_SOURCE_OPEN:
        doc->Position = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return doc->Lire(static_cast<char*>(donnees), qint64(taille));
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(donnees);
        zip_stat_init(st);
        st->size = zip_uint64_t(doc->Taille());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        int* codes = static_cast<int*>(donnees);
        codes[0] = codes[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Creates or truncates the archive and adds one entry from the source the callback builds. libzip
// reads the source only at zip_close, so the source's state must live until then. When the add
// fails, the source is freed here because libzip leaves it to the caller; on any failure the
// archive is discarded.
bool EcrireArchiveSource(const QString& chemin, const QString& nomEntree,
                         const std::function<zip_source_t*(zip_t*)>& source)
{
    int erreur = 0;
    zip_t* za = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (!za) {
        fprintf(stderr, "Impossible de créer %s (libzip %d)\n", qPrintable(chemin), erreur);
        return false;
    }
    zip_source_t* src = source(za);
    if (!src || zip_file_add(za, nomEntree.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        fprintf(stderr, "Impossible d'ajouter l'entrée à %s : %s\n", qPrintable(chemin), zip_strerror(za));
        zip_discard(za);
        return false;
    }
    if (zip_close(za) != 0) {
        fprintf(stderr, "Impossible d'écrire %s : %s\n", qPrintable(chemin), zip_strerror(za));
        zip_discard(za);
        return false;
    }
    return true;
}

} // namespace

bool EcrireArchive(const QString& chemin, const QString& nomEntree, const QString& fichier)
{
    // A length of -1 takes the file from offset 0 to its end.
    return EcrireArchiveSource(chemin, nomEntree, [&fichier](zip_t* za) {
        return zip_source_file(za, QFile::encodeName(fichier).constData(), 0, -1);
    });
}

bool EcrireArchiveRepetee(const QString& chemin, const QString& nomEntree, const QByteArray& debut,
                          const QByteArray& motif, qint64 repetitions, const QByteArray& fin)
{
    // The document stays on this stack frame through zip_close inside EcrireArchiveSource, which
    // is when libzip actually reads it.
    TDocumentRepete doc{debut, motif, fin, repetitions};
    return EcrireArchiveSource(chemin, nomEntree,
                               [&doc](zip_t* za) { return zip_source_function(za, SourceRepetee, &doc); });
}

// Overwrites the entry's recorded size in both zip headers with taille, whatever the actual data
// length. It needs a file that starts with a local header and a central entry whose field fits
// inside the file. The whole file is read and written back at the same length.
bool AnnoncerTaille(const QString& chemin, quint32 taille)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray octets = f.readAll();
    // The size field of the local header, then of the central directory's entry.
    const qsizetype central = octets.lastIndexOf("PK\x01\x02");
    if (!octets.startsWith("PK\x03\x04") || central < 0 || central + 28 > octets.size())
        return false;
    // These are offset 22 in the local header and offset 24 in the central entry. Each gets
    // taille's four bytes lowest first, so 0x01020304 is written as 04 03 02 01.
    for (const qsizetype champ : {qsizetype(22), central + 24})
        for (int k = 0; k < 4; ++k)
            octets[champ + k] = char((taille >> (8 * k)) & 0xFF);
    return f.seek(0) && f.write(octets) == octets.size();
}

QStringList ListePrenomsLongue(int entrees)
{
    // Made-up names of accented syllables, all different.
    static const char16_t* const syllabes[] = {u"lé", u"ma", u"rö", u"ni", u"ça", u"tè", u"bo", u"su",
                                               u"an", u"gï", u"do", u"ré", u"vi", u"ka", u"ël", u"zo"};
    // Starts from the built-in list and appends entrees generated names.
    QStringList liste = PrenomsIntegres();
    liste.reserve(liste.size() + entrees);
    for (int i = 0; i < entrees; ++i) {
        QString nom;
        // Spells i + 16 in base 16, lowest digit first, one syllable per digit, so every name has
        // at least two syllables: i = 0 gives lé then ma, capitalised to Léma.
        for (int k = i + 16; k > 0; k /= 16)
            nom += QString::fromUtf16(syllabes[k % 16]);
        nom[0] = nom[0].toUpper();
        liste << nom;
    }
    return liste;
}

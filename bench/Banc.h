#pragma once
// What the parts of plexa-bench share: its options, the table cells, the best
// of several runs, the generated establishment and the goals' summary.
#include "bench/Processus.h"
#include <QString>
#include <vector>

// A table cell: text padded to its width (in characters, accents included).
QString G(const QString& texte, int largeur);
QString D(const QString& texte, int largeur);
// "n/d" for a value below zero: not measured.
QString Nombre(double x, int decimales = 1);
QString Mo(qint64 octets);
// One line on the standard output, at once.
void Ligne(const QString& texte = QString());
qint64 Taille(const QString& fichier);
// How a child run ended, when it did not end normally; empty when it did.
QString FinAnormale(const TResultatProcessus& p);

// The best of several runs: the least wall time, the least CPU time, the most memory.
struct TMeilleur {
    double Mur = -1, Cpu = -1;
    qint64 PicKo = -1;
    void Ajouter(double mur, double cpu, qint64 picKo);
};

// Which scale goals are measured besides the import and export (always measured:
// the window's goal compares with it).
struct TChoixObjectifs {
    bool Fenetre = true;
    bool Comparaison = true;
    bool Comptes = true;
};

struct TOptionsBanc {
    QString Travail;
    QString Xmllint; // empty: not installed
    // xmllint's own start on an empty document, taken off each of its runs.
    TMeilleur DemarrageXmllint;
    int Repetitions = 0; // 0: 3 up to ×10, 1 above
    bool Garder = false;  // leave the generated files in Travail
    TChoixObjectifs Objectifs;
};

void Effacer(const TOptionsBanc& o, const QString& dossier);

struct TFichiersEtablissement {
    QString Personnels, ElevesXML, Archive;
};

// A realistic establishment at the scale: 250 staff and 3,000 pupils a unit.
bool GenererEtablissement(const QString& dossier, int echelle, TFichiersEtablissement& f);

// The goals met or not, gathered as they are measured and told together at the end.
class TObjectifs {
public:
    // rapport: the measure over what the goal allows as a multiple (limite); below zero: not measured.
    void Noter(const QString& objectif, const QString& cas, double rapport, double limite);
    void Imprimer() const;

private:
    struct TNote {
        QString Objectif, Cas;
        double Rapport, Limite;
    };
    std::vector<TNote> m_notes;
};

// "atteint", "non atteint" or "non mesuré".
QString Verdict(double rapport, double limite);
// "objectif ≤ 1.5 : atteint"
QString TexteObjectif(double rapport, double limite);

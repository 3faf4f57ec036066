/*
 * Implements the helpers every part of the bench shares: padded table cells, number and megabyte
 * formatting, output lines, the best-of-runs accumulator, generation of a scaled establishment and
 * the tally of goals. Any value below zero means "not measured" and prints as "n/d". Measuring
 * code feeds each run into a TMeilleur and each goal into TObjectifs::Noter, and Imprimer reports
 * all the notes together at the end.
 */
#include "bench/Banc.h"
#include "bench/Generation.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

// leftJustified pads with spaces but does not cut longer text, so an oversized cell pushes the
// rest of its row to the right.
QString G(const QString& texte, int largeur)
{
    return texte.leftJustified(largeur);
}

QString D(const QString& texte, int largeur)
{
    return texte.rightJustified(largeur);
}

QString Nombre(double x, int decimales)
{
    return x < 0 ? QStringLiteral("n/d") : QString::number(x, 'f', decimales);
}

QString Mo(qint64 octets)
{
    // One megabyte is 1 << 20 bytes, so 3,145,728 bytes print as "3.0".
    return octets < 0 ? QStringLiteral("n/d") : QString::number(double(octets) / (1 << 20), 'f', 1);
}

void Ligne(const QString& texte)
{
    fputs((texte + u'\n').toUtf8().constData(), stdout);
    // Flushing each line lets progress show during long child runs, even when the output goes to a
    // pipe.
    fflush(stdout);
}

qint64 Taille(const QString& fichier)
{
    return QFileInfo(fichier).size();
}

QString FinAnormale(const TResultatProcessus& p)
{
    if (!p.Lance)
        return QStringLiteral("non lancé");
    if (p.Expire)
        return QStringLiteral("arrêté à la limite de temps");
    if (p.Signal)
        return QStringLiteral("tué par le signal %1").arg(p.Signal);
    if (p.Code)
        return QStringLiteral("code de retour %1").arg(p.Code);
    return QString();
}

void TMeilleur::Ajouter(double mur, double cpu, qint64 picKo)
{
    // A negative field means nothing is recorded yet, so the first run always sets it; after that
    // only a smaller wall time replaces it.
    if (Mur < 0 || mur < Mur)
        Mur = mur;
    // An unknown CPU time (below zero) never replaces a known one.
    if (Cpu < 0 || (cpu >= 0 && cpu < Cpu))
        Cpu = cpu;
    // Callers pass -1 when they have no peak, and max then leaves the stored peak unchanged.
    PicKo = std::max(PicKo, picKo);
}

void Effacer(const TOptionsBanc& o, const QString& dossier)
{
    if (!o.Garder)
        QDir(dossier).removeRecursively();
}

bool GenererEtablissement(const QString& dossier, int echelle, TFichiersEtablissement& f)
{
    f.Personnels = QDir(dossier).filePath(QStringLiteral("sts_emp_0990001X_2026.xml"));
    f.ElevesXML = QDir(dossier).filePath(QStringLiteral("ElevesBanc.xml"));
    f.Archive = QDir(dossier).filePath(QStringLiteral("ExportXML_ElevesBanc.zip"));
    TParamPersonnels p;
    // The generators' default sizes are multiplied by the scale, so each unit adds 250 staff and
    // 3,000 pupils.
    p.Personnes *= echelle;
    p.Divisions *= echelle;
    p.Groupes *= echelle;
    TParamEleves e;
    e.Eleves *= echelle;
    e.Classes *= echelle;
    // The && chain stops at the first failure, and the archive is built last because it packs the
    // students XML written just before it.
    return EcrireFichier(f.Personnels, [&](const TEcriture& w) { return GenererPersonnels(p, w); }) &&
           EcrireFichier(f.ElevesXML, [&](const TEcriture& w) { return GenererEleves(e, w); }) &&
           EcrireArchive(f.Archive, QStringLiteral("ElevesBanc.xml"), f.ElevesXML);
}

QString Verdict(double rapport, double limite)
{
    // A ratio equal to the limit counts as met: 1.5 against 1.5 gives "atteint".
    if (rapport < 0)
        return QStringLiteral("non mesuré");
    return rapport <= limite ? QStringLiteral("atteint") : QStringLiteral("non atteint");
}

QString TexteObjectif(double rapport, double limite)
{
    return QStringLiteral("objectif ≤ %1 : %2").arg(Nombre(limite, 2), Verdict(rapport, limite));
}

void TObjectifs::Noter(const QString& objectif, const QString& cas, double rapport, double limite)
{
    m_notes.push_back({objectif, cas, rapport, limite});
}

void TObjectifs::Imprimer() const
{
    // With no notes, nothing is printed, not even the heading.
    if (m_notes.empty())
        return;
    Ligne(QStringLiteral("== Objectifs =="));
    Ligne(G(QStringLiteral("objectif"), 50) + G(QStringLiteral("cas"), 26) + D(QStringLiteral("rapport"), 9) +
          D(QStringLiteral("objectif"), 10) + QStringLiteral("  bilan"));
    int atteints = 0;
    for (const TNote& n : m_notes) {
        // The same test as Verdict, with the bool added as 0 or 1 to count the goals met.
        atteints += n.Rapport >= 0 && n.Rapport <= n.Limite;
        Ligne(G(n.Objectif, 50) + G(n.Cas, 26) + D(Nombre(n.Rapport, 2), 9) +
              D(QStringLiteral("≤ ") + Nombre(n.Limite, 2), 10) + QStringLiteral("  ") + Verdict(n.Rapport, n.Limite));
    }
    Ligne(QStringLiteral("%1 atteint(s) sur %2").arg(atteints).arg(m_notes.size()));
    Ligne();
}

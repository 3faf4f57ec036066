#pragma once
// The window program's command line: --help, --version and the files to load.
#include <QByteArray>
#include <QStringList>

struct TLigneDeCommande {
    // False: the program stops at once with Statut, after writing Sortie and Erreurs.
    bool OuvrirFenetre = true;
    int Statut = 0;
    QByteArray Sortie;
    QString Erreurs;
    // Loaded once the window shows, as if dropped on it.
    QStringList Fichiers;
};

// arguments: the program's, its own name first.
TLigneDeCommande AnalyserLigneDeCommande(const QStringList& arguments);

#include "cli/Cli.h"

int ExecuterLigneDeCommande(const QStringList&, const QString&, QTextStream&, QTextStream&) { return 0; }

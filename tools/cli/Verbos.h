#pragma once
// The verbs of velmoran-cli. Each takes the arguments after the verb and answers the exit status.
#include <QStringList>

int VerboBorrador(const QStringList &argumentos);

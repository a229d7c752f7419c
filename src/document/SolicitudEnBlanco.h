#pragma once
// The texts of new applications, as written before anything is typed.
#include <QByteArray>
#include <QString>

// The stored text (plain, before encryption) of a blank application of kind tipo ("O" works,
// anything else services): version, then soli with codtipo, ab = 1 and the four authorisation
// flags "N".
QByteArray TextoSolicitudEnBlanco(const QString &tipo);
// The stored text of an empty application: version and an empty soli.
QByteArray TextoSolicitudVacia();

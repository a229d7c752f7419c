#pragma once
// An application file checked without a window: the file is read into a form prepared as a new
// editor prepares it (years of the first display for `hoy`, the field rules silent), then
// ValidarSolicitud runs on it. velmoran-cli and the benchmarks use it.
//
// Raises ErrorVelmoran "No se puede abrir la solicitud <file>. <reason>" when the file cannot be
// read or filled; nothing is written anywhere.
#include "ValidarSolicitud.h"

#include <QDate>
#include <QList>
#include <QString>

QList<FalloSolicitud> ValidarFichero(const QString &fichero, const QDate &hoy = QDate::currentDate());

#pragma once
// An application file read into a form without a window, prepared as a new editor prepares it:
// the years of the first display for `hoy`, the field rules running with the loading flag set
// (so the load adjustment runs as in the editor), their notices and questions sent to `usuario`.
// velmoran-cli, the final PDF of a recorded submission and the benchmarks use it.
#include <QDate>
#include <QString>

class FormModel;
class InterfazUsuario;

// Answers whether the file held data (an empty file leaves a new application's values). Raises
// ErrorVelmoran when the file cannot be read or filled, as AbrirEnModelo does.
bool CargarSinVentana(FormModel &modelo, const QString &fichero, InterfazUsuario &usuario,
                      const QDate &hoy = QDate::currentDate());

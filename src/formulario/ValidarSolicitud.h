#pragma once
// The whole-application check: every rule of the official form (required fields, fields a check
// box or a choice requires, the groups a services application may not ask for, the completeness
// of the tables, and a stored CIF/NIF or signing date its exit rule refuses), walked in a fixed
// order, collecting every fault. It reads the form model only
// and changes nothing in it; the editor turns the faults into the report window and the marks
// on the form, velmoran-cli prints them.
//
// Nothing here raises for what the application holds: a table cell that is not a whole number
// reads as 0. The validators' own messages are silenced while the rules run and are on again
// afterwards on every path out, exceptions included. Raises ErrorVelmoran only when the model
// lacks a field of the catalogue (a programming fault).
#include <QList>
#include <QString>

class FormModel;

struct FalloSolicitud {
    QString mensaje;
    QString campo; // the control that holds the fault (the first table of a panel without one)
    int pagina = 0; // the editor page of that control

    bool operator==(const FalloSolicitud &) const = default;
};

// The faults of the application the model holds, in rule order; empty when it is valid.
QList<FalloSolicitud> ValidarSolicitud(const FormModel &modelo);

// The caption of an editor page's tab ("Pág. 2"), as the faults are reported by page.
QString NombrePaginaFallo(int pagina);

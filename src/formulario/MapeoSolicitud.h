#pragma once
// The mapping between the editor's form model and the application document, both ways.
//
// Writing (FormularioASolicitud) rebuilds the whole document from the model: version, every
// scalar in written order, then the 22 sections. Reading (SolicitudAFormulario) first checks
// everything in the document that could stop it half-way (numbers, row counts, the form
// version) and only then sets the controls, scalars in their read order and then the sections,
// so a document is either loaded whole or not at all.
//
// The annex arrays live in the model's hidden grids: grid_personal (11 columns, the children of
// reg_personal_anexo in order), grid_asistencia (denomination, speciality, date as
// "dd/mm/yyyy", contract) and grid_maquinaria (10 columns, the children of
// reg_maquinaria_anexo). A row of them counts when any of its cells is filled.
//
// Memo line breaks in the model are the toolkit's own (LF); the document stores LF as well.
#include "document/UXMLsolicitud.h"

#include <QString>

class FormModel;
class LectorIni;

// What the form version of a document read switches on.
struct InterruptoresVersion {
    int anyo = 0, mes = 0;
    bool epigrafeEnDescripcion = false; // activity-tax epigraph read into the description
    bool experienciaAntigua = false; // old year layout of the experience rows
    bool autorizacionesInvertidas = false; // the four authorisation flags read inverted
    bool finanzasAntiguas = false; // form dated before 18 November 2009
};
// Raises ErrorVelmoran when the month (characters 4-5) or the year (characters 7-10) of the
// version text are not digits.
InterruptoresVersion InterruptoresDeVersion(const QString &versionform);

// The editor's side of a load. Values set by the load notify the model like any change; the
// editor's change rules that do not listen to the model plug in here.
class ReglasCarga {
public:
    virtual ~ReglasCarga() = default;
    // True while the values of a document go into the model, false afterwards (errors too).
    virtual void FijarCargando(bool cargando) { (void)cargando; }
    // A value set by the load really changed: run the rule a user's change of it would run
    // (the click rule of a check box, the change rule of a list ...).
    virtual void Cambiado(const QString &campo) { (void)campo; }
    // After the last value: totals re-derived, older files adjusted (the document's versionform).
    virtual void AjustarTrasCarga(const QString &versionform) { (void)versionform; }
};

// `maquinas` is the machine catalogue; when none is given, "maquinas" of the program's folder.

// Fills `solicitud` (normally new and empty) from the model. Raises ErrorVelmoran, naming the
// field, when a date field holds a text that is not a date; the document is then incomplete.
void FormularioASolicitud(const FormModel &modelo, TXMLSolicitudType &solicitud, const LectorIni *maquinas = nullptr);

// Raises ErrorVelmoran with the reason when `solicitud` cannot be loaded into a model of the
// kind it states; reads the document only.
void ComprobarSolicitudParaFormulario(const TXMLSolicitudType &solicitud);

// Checks the document (ComprobarSolicitudParaFormulario), then fills the model from it and runs
// AjustarTrasCarga. Nothing in the model changes when the check fails; when AjustarTrasCarga
// raises, the model holds the loaded values partly adjusted and the caller discards it.
void SolicitudAFormulario(const TXMLSolicitudType &solicitud, FormModel &modelo, ReglasCarga *reglas = nullptr,
                          const LectorIni *maquinas = nullptr);

// Every control the mapping reads or writes, for checks against the field catalogue.
QStringList CamposDelMapeo();

#pragma once
// The annexes in the form model: their rows live in the hidden grids (grid_personal,
// grid_asistencia, grid_maquinaria) and their counts in the count boxes. Import, clear and the
// machinery table fill are here, without widgets; the editor only picks files and shows the
// messages (ComandoImportarAnexo and the other command functions do that through MostrarMensaje).
//
// Every change is one batch (LoteCambios): views see one notification per field.
#include "Anexos.h"

#include "formulario/FormModel.h"

class LectorIni;

// The rows an annex holds (an empty grid holds none).
QList<QStringList> FilasAnexo(const FormModel &modelo, Anexo anexo);
// Replaces the annex's rows and updates the counters, in one batch.
void EstablecerFilasAnexo(FormModel &modelo, Anexo anexo, const QList<QStringList> &filas);

// What the user sees while the file is read: `cancelado` tells whether the user has cancelled
// (LeerHoja), `terminada` is called once the read is over, whatever its outcome, before any
// question or message.
struct EsperaLectura {
    LecturaCancelada cancelado;
    std::function<void()> terminada;
};

// Reads and checks the file and, only when every row is valid, replaces the annex (and fills
// the machinery table for the machinery annex). Raises ErrorVelmoran with the reason (also when
// the user cancelled the read); the model is then left exactly as it was. `maquinas` defaults to
// the installed catalogue.
void ImportarAnexo(FormModel &modelo, Anexo anexo, const QString &ruta, const LectorIni *maquinas = nullptr,
                   const EsperaLectura &espera = {});

// The user commands, with their messages. Import answers whether it succeeded; a read the user
// cancelled is told as such, without the reasons of a failure.
bool ComandoImportarAnexo(FormModel &modelo, Anexo anexo, const QString &ruta, const LectorIni *maquinas = nullptr,
                          const EsperaLectura &espera = {});
void ComandoBorrarAnexo(FormModel &modelo, Anexo anexo);

extern const QString kMensajeImportacionCorrecta;
extern const QString kMensajeImportacionCancelada;
extern const QString kMensajeImportacionFallida;
extern const QString kMensajeBorrado;
extern const QString kPreguntaVaciarMaquinaria;

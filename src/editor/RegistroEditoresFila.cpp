/*
 * Maps a table name to the function that creates its row editor: a fixed array pairs each name
 * with an instance of one creation template, and the lookup scans that array in order.
 */
#include "RegistroEditoresFila.h"

#include "EditoresActividad.h"
#include "EditoresPersonas.h"
#include "TFgrupos.h"

namespace {

template <class T>
EditorFila *Crear(TFPrincipal &editor)
{
    return new T(editor); // owned by the editor (its Qt parent)
}

struct EntradaRegistro {
    const char *tabla;
    FabricaEditorFila fabrica;
};

const EntradaRegistro kRegistro[] = {
    {"Scadmin", &Crear<TFadministradores>},    {"Sapoderados", &Crear<TFapoderados>},
    {"Sdireccion", &Crear<TFDireccion>},       {"Scapital", &Crear<TFCapitalSocial>},
    {"Sescrituras", &Crear<TFCaracjuridicas>}, {"Sgrupos", &Crear<TFgrupos>},
    {"Spadmin", &Crear<TFefectivos>},          {"Smaquinaria", &Crear<TFmaquinaria>},
    {"Smateriales", &Crear<TFmateriales>},     {"Sexperiencia", &Crear<TFexperiencia>},
};

} // namespace

FabricaEditorFila FabricaEditorDeTabla(const QString &tabla)
{
    // A linear scan with an exact, case-sensitive comparison, so a name written in another case
    // gets nullptr.
    for (const EntradaRegistro &e : kRegistro)
        if (tabla == QLatin1String(e.tabla))
            return e.fabrica;
    return nullptr;
}

/*
 * Keeps each annex's rows in the form model's hidden grid and its count in a count box. Import
 * reads and checks the whole file first. For the machinery annex it then builds the new machinery
 * table, which may mean asking whether to empty it, and checks that table's column totals. Only
 * after all that does it write the annex, counters and table inside one LoteCambios batch, so a
 * failure leaves the model untouched. The command functions wrap import and clear with the user
 * messages, and FinEspera makes sure the wait's `terminada` runs as soon as the read ends.
 */
#include "AnexosModelo.h"

#include "common/Error.h"
#include "common/IniCifrado.h"
#include "common/Mensajes.h"
#include "formulario/TablasFormulario.h"

const QString kMensajeImportacionCorrecta = QStringLiteral("Se ha realizado correctamente la importación");
const QString kMensajeImportacionCancelada
    = QStringLiteral("Se ha cancelado la importación. El anexo conserva los datos que tenía.");

namespace {

// Tells the wait that the read is over when it goes out of scope.
class FinEspera {
public:
    explicit FinEspera(const EsperaLectura &espera) : m_espera(espera) { }
    // Runs `terminada` only when one was given. Because this is a destructor, it also runs while a
    // read's exception unwinds. It keeps a reference, so the EsperaLectura must outlive this
    // object.
    ~FinEspera()
    {
        if (m_espera.terminada)
            m_espera.terminada();
    }
    FinEspera(const FinEspera &) = delete;
    FinEspera &operator=(const FinEspera &) = delete;

private:
    const EsperaLectura &m_espera;
};

} // namespace
const QString kMensajeImportacionFallida = QStringLiteral("No se ha podido realizar la importación.\r\n\r\n");
const QString kMensajeBorrado = QStringLiteral("Se ha borrado correctamente la los datos cargados");
const QString kPreguntaVaciarMaquinaria = QStringLiteral(
    "Los datos importados se van a añadir a la tabla 'Parque de maquinaria y equipos de propiedad de la "
    "empresa (o en arrendamiento financiero)'. que ya contiene datos.\r\n\r\n¿Quiere vaciar la tabla "
    "antes de importar los datos?");

namespace {
const QString kTablaMaquinaria = QStringLiteral("Smaquinaria");

// A row counts only when some cell holds text. This skips the single blank row an emptied grid
// keeps.
bool FilaUsada(const QStringList &fila)
{
    for (const QString &c : fila)
        if (!c.isEmpty())
            return true;
    return false;
}

// A one-digit code as the catalogue writes it ("1" → "01").
QString Codigo(const QString &codigo)
{
    // Only a lone digit is padded: "7" gives "07", while "12" and "A" stay as they are.
    return codigo.size() == 1 && codigo[0].isDigit() ? QLatin1Char('0') + codigo : codigo;
}

// Looks up group f[1] and subgroup f[2] as given, then padded: "3" and "4" with no such key try
// "03" and "04", giving "03.04.<value>". An empty group or subgroup, group "-1", or no key found
// falls back to the text in f[5].
QString Maquina(const QStringList &f, const LectorIni &maquinas)
{
    const QString &grupo = f[1], &subgrupo = f[2];
    if (!grupo.isEmpty() && !subgrupo.isEmpty() && grupo != QLatin1String("-1")) {
        if (maquinas.ExisteClave(grupo, subgrupo))
            return grupo + QLatin1Char('.') + subgrupo + QLatin1Char('.') + maquinas.Valor(grupo, subgrupo);
        const QString g = Codigo(grupo), s = Codigo(subgrupo);
        if (maquinas.ExisteClave(g, s))
            return g + QLatin1Char('.') + s + QLatin1Char('.') + maquinas.Valor(g, s);
    }
    return f[5];
}
} // namespace

QList<QStringList> FilasAnexo(const FormModel &modelo, Anexo anexo)
{
    QList<QStringList> filas;
    // Blank rows are dropped, so the counters and exports see only rows with some text.
    for (const QStringList &fila : modelo.Celdas(Definicion(anexo).rejilla))
        if (FilaUsada(fila))
            filas.append(fila);
    return filas;
}

namespace {
// The three count boxes from the rows held ("0" for an empty annex).
void ActualizarContadores(FormModel &modelo)
{
    // Recounts all three annexes, not just the one that changed, inside one batch.
    LoteCambios lote(modelo);
    for (Anexo a : kAnexos)
        modelo.EstablecerTexto(Definicion(a).contador, QString::number(FilasAnexo(modelo, a).size()));
}
} // namespace

void EstablecerFilasAnexo(FormModel &modelo, Anexo anexo, const QList<QStringList> &filas)
{
    LoteCambios lote(modelo);
    // An empty list is stored as one blank row, which FilasAnexo skips, so the counter then reads
    // 0.
    modelo.EstablecerCeldas(Definicion(anexo).rejilla, filas.isEmpty() ? QList<QStringList>{QStringList()} : filas);
    ActualizarContadores(modelo);
}

namespace {
// The machinery table after adding the rows (asks whether to empty it first); changes nothing.
QList<QStringList> TablaConMaquinas(const FormModel &modelo, const QList<QStringList> &filas, const LectorIni &maquinas)
{
    QList<QStringList> tabla;
    // The question is asked only when that cell of the machinery table holds text. Answering yes
    // leaves `tabla` empty so the imported rows replace the table; any other answer keeps the
    // existing rows and appends after them. An empty table starts afresh without asking.
    if (!modelo.Celda(kTablaMaquinaria, 1, 0).isEmpty()
        && MostrarMensaje(kPreguntaVaciarMaquinaria, kMensajeConfirmacion) != kRespuestaSi)
        tabla = modelo.Celdas(kTablaMaquinaria);
    for (const QStringList &f : filas) {
        // Fields 3, 8 and 9 are units, price and value; toLongLong gives 0 for text that is not a
        // whole number. With 2 units and price 1500 the new row's fifth cell is "3000". Each row
        // needs at least ten fields.
        const qint64 unidades = f[3].toLongLong(), precio = f[8].toLongLong(), valor = f[9].toLongLong();
        tabla.append({Maquina(f, maquinas), f[3], f[8], f[9], QString::number(precio * unidades),
                      QString::number(valor * unidades)});
    }
    return tabla;
}

void PonerTablaMaquinaria(FormModel &modelo, const QList<QStringList> &tabla)
{
    LoteCambios lote(modelo);
    modelo.EstablecerCeldas(kTablaMaquinaria, tabla);
    // Selects the last row; for an empty table this passes -1.
    modelo.EstablecerFilaActual(kTablaMaquinaria, static_cast<int>(tabla.size()) - 1);
}
} // namespace

void ImportarAnexo(FormModel &modelo, Anexo anexo, const QString &ruta, const LectorIni *maquinas,
                   const EsperaLectura &espera)
{
    // The read sits in its own lambda scope so FinEspera ends the wait right after it, before the
    // catalogue load or the emptying question.
    const QList<QStringList> filas = [&] {
        const FinEspera fin(espera); // the wait ends with the read, also when it raises
        return LeerFilasAnexo(anexo, ruta, QDate::currentDate(), espera.cancelado);
    }();
    // Owns a catalogue loaded only when none was passed for the machinery annex. It lives to the
    // end of the function, so `maquinas` stays valid.
    std::unique_ptr<LectorIni> propio;
    if (anexo == Anexo::Maquinaria && !maquinas) {
        propio = CargarIni(QStringLiteral("maquinas"));
        maquinas = propio.get();
    }
    // The question (if any) comes before any change, so the model changes in one batch.
    const QList<QStringList> tabla
        = anexo == Anexo::Maquinaria ? TablaConMaquinas(modelo, filas, *maquinas) : QList<QStringList>();
    // Its totals are read before too: an unreadable amount changes nothing.
    if (anexo == Anexo::Maquinaria)
        for (const int columna : {4, 5})
            SumaColumnaEstricta(modelo, kTablaMaquinaria, tabla, columna);
    // This outer batch wraps the batches the calls below open, so the annex, counters and
    // machinery table reach the views as one change.
    LoteCambios lote(modelo);
    EstablecerFilasAnexo(modelo, anexo, filas);
    if (anexo == Anexo::Maquinaria) {
        PonerTablaMaquinaria(modelo, tabla);
        TrasCambiarTabla(modelo, kTablaMaquinaria); // totals and width follow
    }
}

bool ComandoImportarAnexo(FormModel &modelo, Anexo anexo, const QString &ruta, const LectorIni *maquinas,
                          const EsperaLectura &espera)
{
    try {
        ImportarAnexo(modelo, anexo, ruta, maquinas, espera);
    } catch (const ErrorVelmoran &e) {
        // Only ErrorVelmoran is caught; other exceptions propagate. The counters are recomputed
        // from the rows the model still holds.
        ActualizarContadores(modelo);
        // Cancellation is judged by asking `cancelado` after the failure, so any error raised once
        // the user has cancelled is told as a cancellation.
        if (espera.cancelado && espera.cancelado())
            MostrarMensaje(kMensajeImportacionCancelada, kMensajeInformacion);
        else
            MostrarMensaje(kMensajeImportacionFallida + e.mensaje(), kMensajeError);
        return false;
    }
    MostrarMensaje(kMensajeImportacionCorrecta, kMensajeInformacion);
    return true;
}

void ComandoBorrarAnexo(FormModel &modelo, Anexo anexo)
{
    // No confirmation is asked here; the grid keeps one blank row and its counter goes to 0.
    EstablecerFilasAnexo(modelo, anexo, {});
    MostrarMensaje(kMensajeBorrado, kMensajeInformacion);
}

#pragma once
// What a row editor does, without widgets: the definition of each people-and-company row editor
// (caption, table, edits and their columns, required order, unique key, row limit, messages) and
// the steps of an accept (required fields, duplicate key, where the row goes, writing it, the
// limit). Row editor windows (editor/EditorFila.h) show these definitions and run these steps.
//
// A table is empty when column 0 of its row 0 is empty; the row count of a non-empty table is its
// number of rows.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class FormModel;

// The check an edit runs when the user leaves it (and again on accept).
enum class ComprobacionCampo {
    Ninguna,
    NifNie, // ValidarNIFNIE, shown in its normal form
    NifNieCif, // ValidarNIFNIECIF
    Porcentaje, // ValidarPorcentaje, shown with two decimals
    Fecha, // a date, not after today, shown as dd/mm/yyyy
};

struct CampoEditorFila {
    QString nombre; // Eapellidos
    QString rotulo; // label caption; '\n' separates two lines
    int maximo = 0; // longest text
    int columna = -1; // table column the edit is written to; -1 none
    ComprobacionCampo comprobacion = ComprobacionCampo::Ninguna;
    // Not empty: a drop-down list of these items instead of an edit (its text is the value).
    QStringList elementos;
    // Typing filters: digits only; or amount keys (a '.' becomes ',', one ',' at most, no '-').
    bool digitos = false;
    bool importe = false;
};

struct DefinicionEditorFila {
    QString clase; // TFadministradores
    QString titulo; // window caption
    QString tabla; // the editor's table
    std::vector<CampoEditorFila> campos; // in tab order; the first one takes the focus
    QStringList requeridos; // tested in this order
    QStringList clave; // edits whose columns together form the unique key
    QString mensajeDuplicado;
    int limite = 0; // row count of the limit rule
    bool limiteIncluido = true; // the limit is met at `limite` rows (else past it)
    QString mensajeLimite;

    const CampoEditorFila *Campo(const QString &nombre) const;
};

// The definitions of the people-and-company row editors. Raises ErrorVelmoran for another class.
const DefinicionEditorFila &DefinicionEditor(const QString &clase);

bool TablaVacia(const FormModel &modelo, const QString &tabla);
bool LimiteAlcanzado(const DefinicionEditorFila &d, int filas);

// The check of an edit on leaving it. An empty text is always left alone. A text that passes is
// rewritten into its normal form and the answer is empty; otherwise the answer is the message to
// show (the caller empties the edit). `hoy` stands for the current date. Never raises.
QString ComprobarCampo(ComprobacionCampo comprobacion, QString &texto, const QDate &hoy);

// The outcome of an accept.
struct ResultadoAceptar {
    enum Estado { Falta, Duplicado, Limite, Escrita } estado = Falta;
    QString campo; // Falta, Duplicado: the edit that takes the focus
    int fila = -1; // Escrita: the row written
    bool limiteAlcanzado = false; // Escrita: the table now meets the limit
};

// The accept steps on the model, in one batch: the required edits in order, the duplicate key
// (the row `filaEdicion` is skipped only when `modificar`), then the row: in modify mode row
// `filaEdicion`; in insert mode a row appended to a non-empty table, or row 0 of an empty one; an
// insert into a table that already meets the limit is refused (Limite). Only the edits' columns
// are written, the others of the row are kept. Raises ErrorVelmoran when `filaEdicion` names no
// row in modify mode; the model is then left as it was.
ResultadoAceptar AceptarFila(FormModel &modelo, const DefinicionEditorFila &d, const QStringList &valores,
                             int filaEdicion, bool modificar);

// The texts of a table row for the edits of d.campos (empty for edits without a column).
QStringList ValoresDeFila(const FormModel &modelo, const DefinicionEditorFila &d, int fila);

/*
 * Implements the activity-table row editors on top of EditorFila's show and accept cycle.
 * EditorActividad replaces the accept. It reruns the exit checks of the editable amount edits with
 * Comprobando set, then asks the hooks AntesDeAceptar and ComprobarFila. It takes the cells from
 * CeldasFila, writes them with FilaParaEscribir and EscribirFilaActividad, and has the editor's
 * table commands recompute through TrasCambio. The four subclasses fill those hooks and the
 * Mostrar steps: TFefectivos writes a hidden contract-kind combo to column 3, TFmaquinaria builds
 * its description from catalogue lists or free text, TFmateriales mirrors each row into
 * Smateriales_aux, and TFexperiencia computes its amounts from the year fields and saves the year
 * columns by year.
 */
#include "EditoresActividad.h"

#include "ComandosTablas.h"
#include "ListaClaves.h"
#include "TFPrincipal.h"

#include "common/Comando.h"
#include "common/Error.h"
#include "common/IniCifrado.h"
#include "formulario/Experiencia.h"
#include "formulario/FormModel.h"
#include "formulario/ReglasActividad.h"
#include "validadores/Numeros.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The message for an empty required field; FaltaCampo adds the field's label on a second line when
// it finds one.
const QString kNecesario = QStringLiteral("Este campo es necesario, por favor rellénelo.");

} // namespace

// ---- EditorActividad

EditorActividad::EditorActividad(TFPrincipal &editor, const DefinicionEditorFila &definicion)
    : EditorFila(editor, definicion)
{
}

// True only when the model's Etiposol text is exactly "O"; with the editor gone Modelo is null and
// the answer is false. The subclasses use it to pick the year window and the group table.
bool EditorActividad::Obras() const
{
    const FormModel *m = Modelo();
    return m && m->Texto(QStringLiteral("Etiposol")) == QLatin1String("O");
}

// An amount is a field flagged as one in the definition, except Edur_trabajos, which keeps the
// inherited exit check; an unknown field name gives a null definition and so false.
bool EditorActividad::EsImporte(const QString &campo) const
{
    const CampoEditorFila *c = Definicion().Campo(campo);
    return c && c->importe && campo != QLatin1String("Edur_trabajos");
}

void EditorActividad::FaltaCampo(const QString &campo)
{
    QString rotulo;
    const QWidget *control = Control(campo);
    // The label is the QLabel whose buddy is the field's widget; the null check stops labels
    // without a buddy from matching an unknown field. If several match, the last one wins.
    for (const QLabel *l : findChildren<QLabel *>())
        if (control && l->buddy() == control)
            rotulo = l->text().simplified();
    // A trailing colon is dropped, so a label "Grupo:" is named as "Grupo" in the message.
    if (rotulo.endsWith(QLatin1Char(':')))
        rotulo.chop(1);
    Informar(rotulo.isEmpty() ? kNecesario : kNecesario + QStringLiteral("\nCampo: ") + rotulo);
    Enfocar(campo);
}

bool EditorActividad::SinFilas() const { return TablaActividadVacia(*Modelo(), Tabla()); }

QList<QPair<int, QString>> EditorActividad::CeldasFila() const
{
    QList<QPair<int, QString>> celdas;
    // Each field with a column of 0 or more gives one (column, text) pair, in definition order;
    // fields with a negative column are never written.
    for (const CampoEditorFila &c : Definicion().campos)
        if (c.columna >= 0)
            celdas.append({c.columna, Edit(c.nombre)->text()});
    return celdas;
}

bool EditorActividad::SalidaCampo(const QString &campo)
{
    // Non-amount fields keep the base check; a missing or read-only amount edit passes untouched.
    if (!EsImporte(campo))
        return EditorFila::SalidaCampo(campo);
    QLineEdit *e = Edit(campo);
    if (!e || e->isReadOnly())
        return true;
    QString texto = e->text();
    // ComprobarImporteEuros may rewrite texto in place; the edit is set only when the text
    // changed, so an amount already in that form leaves the edit as it is.
    if (ComprobarImporteEuros(texto)) {
        if (texto != e->text())
            e->setText(texto);
        return true;
    }
    // A refused amount becomes "0" and takes the focus back; this method itself calls no Informar.
    e->setText(QStringLiteral("0"));
    Enfocar(campo);
    return false;
}

void EditorActividad::BaceptarClick()
{
    FormModel *m = Modelo();
    if (!m) {
        hide();
        return;
    }
    // The exit checks again: Enter accepts without leaving the edit.
    m_comprobando = true;
    // Only editable amount fields are checked again, in definition order; the first refusal stops
    // the accept, and m_comprobando is reset first so later exit checks run normally.
    for (const CampoEditorFila &c : Definicion().campos)
        if (EsImporte(c.nombre) && !Edit(c.nombre)->isReadOnly() && !SalidaCampo(c.nombre)) {
            m_comprobando = false;
            return;
        }
    m_comprobando = false;
    // AntesDeAceptar runs before the required check, so what it fills in (TFexperiencia's computed
    // amounts) is already in the edits when the required edits are looked at.
    if (!AntesDeAceptar())
        return;
    // Only the first empty required edit, in definition order, is reported.
    for (const QString &campo : Definicion().requeridos)
        if (Edit(campo)->text().isEmpty()) {
            FaltaCampo(campo);
            return;
        }
    if (!ComprobarFila())
        return;
    // The mode is read before the write because the limit steps call Refrescar, which can switch
    // the caption to modify mode.
    const bool modificar = ModoModificar();
    // FilaEdicion then becomes the written row, so TrasEscribir, the limit steps and a later
    // Refrescar all refer to that row.
    const int fila = FilaParaEscribir(*m, Tabla(), FilaEdicion(), modificar);
    const QList<QPair<int, QString>> celdas = CeldasFila();
    EscribirFilaActividad(*m, Tabla(), fila, celdas);
    EstablecerFilaEdicion(fila);
    // TrasCambio runs before TrasEscribir, so a subclass hook sees the table after the editor's
    // own recomputation.
    if (TFPrincipal *editor = Editor())
        editor->Tablas().TrasCambio(Tabla()); // totals and width
    TrasEscribir(fila);
    // Only an insert clears the edits, ready for the next row; a change keeps the row on screen.
    if (!modificar)
        LimpiarTodo();
    const DefinicionEditorFila &d = Definicion();
    // A limit of 0 or less means no limit. When LimiteAlcanzado reports the limit, the step chosen
    // depends on the mode read before the write, and the focus is not moved back to the first
    // field.
    if (d.limite > 0 && LimiteAlcanzado(d, FilasActividad(*m, Tabla()))) {
        if (modificar)
            LimiteAlModificar();
        else
            LimiteAlInsertar();
        TrasAceptar(true);
        return;
    }
    // Without the limit the focus returns to the first defined field for the next entry.
    if (!d.campos.empty())
        Enfocar(d.campos.front().nombre);
    TrasAceptar(false);
}

// ---- TFefectivos

TFefectivos::TFefectivos(TFPrincipal &editor)
    : EditorActividad(editor, DefinicionActividad(QStringLiteral("TFefectivos")))
{
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("ComboTipo"));
    m_tipo->addItems(
        {QStringLiteral("Indefinido"), QStringLiteral("Temporal"), QStringLiteral("Duración determinada")});
    // Editable, so a contract kind outside the three items can still be held and written.
    m_tipo->setEditable(true);
    AnadirFila(QStringLiteral("Tipo Contrato:"), m_tipo);
    // Hidden, as its label: the annex import writes the kind of contract.
    m_tipo->hide();
    // The label is found by its text because AnadirFila does not return it; any other label with
    // this text is hidden as well.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QLatin1String("Tipo Contrato:"))
            l->hide();
}

// Group and category form a key: no other non-empty row may repeat the pair in columns 0 and 1. In
// modify mode the edited row is skipped. Example: with "05","X" in row 4, changing row 2 to
// "05","X" is refused, but resaving row 4 unchanged passes.
bool TFefectivos::ComprobarFila()
{
    // The group range is checked first, so a bad group is reported before any duplicate.
    if (!GrupoCotizacionValido(Edit(QStringLiteral("Egrupo"))->text())) {
        Informar(QStringLiteral("El campo Grupo de Cotización debe tener un valor entre 01 y 11."));
        Enfocar(QStringLiteral("Egrupo"));
        return false;
    }
    const FormModel *m = Modelo();
    const QString grupo = Edit(QStringLiteral("Egrupo"))->text();
    const QString categoria = Edit(QStringLiteral("Ecategoria"))->text();
    const int excluida = ModoModificar() ? FilaEdicion() : -1;
    for (int f = 0; f < m->Filas(Tabla()); ++f)
        if (f != excluida && !FilaActividadVacia(*m, Tabla(), f) && m->Celda(Tabla(), 0, f) == grupo
            && m->Celda(Tabla(), 1, f) == categoria) {
            Informar(Definicion().mensajeDuplicado);
            Enfocar(QStringLiteral("Ecategoria"));
            return false;
        }
    return true;
}

QList<QPair<int, QString>> TFefectivos::CeldasFila() const
{
    QList<QPair<int, QString>> celdas = EditorActividad::CeldasFila();
    // Column 3 takes the combo's current text, so a kind typed in or set by the import is written
    // as it stands.
    celdas.append({3, m_tipo->currentText()});
    return celdas;
}

void TFefectivos::LlenarDesdeFila(int fila)
{
    EditorActividad::LlenarDesdeFila(fila);
    const QString tipo = Modelo()->Celda(Tabla(), 3, fila);
    // A kind matching an item selects it; setEditText then shows the stored text in every case, so
    // a kind outside the list is kept.
    const int i = m_tipo->findText(tipo);
    if (i >= 0)
        m_tipo->setCurrentIndex(i);
    m_tipo->setEditText(tipo);
}

// Both the selection and the text are cleared, so an insert after a change does not carry over the
// previous kind.
void TFefectivos::LimpiarTodo()
{
    LimpiarEdits();
    m_tipo->setCurrentIndex(-1);
    m_tipo->setEditText(QString());
}

// ---- TFmaquinaria

TFmaquinaria::TFmaquinaria(TFPrincipal &editor)
    : EditorActividad(editor, DefinicionActividad(QStringLiteral("TFmaquinaria")))
{
    m_tipos = new ListaClavesWidget(QStringLiteral("VLtipos"), this);
    m_subtipos = new ListaClavesWidget(QStringLiteral("VLsubtipos"), this);
    AnadirFila(QStringLiteral("Tipos"), m_tipos);
    AnadirFila(QStringLiteral("Subtipos"), m_subtipos);
    auto *ayuda1
        = new QLabel(QStringLiteral("Seleccione un tipo de maquinaria de las listas mostradas. Si no encuentra "
                                    "la descripción apropiada, introduzca en el campo "),
                     this);
    auto *ayuda2 = new QLabel(QStringLiteral("\"Tipo de máquina\" la descripción de la maquinaria. El valor de este "
                                             "campo tiene preferencia sobre la selección de las listas"),
                              this);
    for (QLabel *l : {ayuda1, ayuda2})
        l->setWordWrap(true);
    AnadirFila(QString(), ayuda1);
    AnadirFila(QString(), ayuda2);
    // Choosing a type reloads the subtypes. While Mostrar restores a row m_cargando is set, so the
    // selections it makes leave Etipo as restored.
    connect(m_tipos, &ListaClavesWidget::Elegida, this, Protegido([this] {
                CargarSubtipos();
                // The lists and the free text exclude each other.
                if (!m_cargando)
                    Edit(QStringLiteral("Etipo"))->clear();
            }));
}

TFmaquinaria::~TFmaquinaria() = default;

const LectorIni &TFmaquinaria::Catalogo()
{
    if (!m_catalogo)
        m_catalogo = CargarIni(QStringLiteral("maquinas"));
    return *m_catalogo;
}

// The subtypes listed are the catalogue entries under the chosen type's key.
void TFmaquinaria::CargarSubtipos() { m_subtipos->Cargar(LeerListaClaves(Catalogo(), m_tipos->Clave())); }

void TFmaquinaria::Mostrar()
{
    if (!Modelo())
        return;
    m_cargando = true;
    // The types come from the catalogue's "tipos" key and are loaded only on the first show, while
    // the list is still empty.
    if (m_tipos->rowCount() == 0)
        m_tipos->Cargar(LeerListaClaves(Catalogo(), QStringLiteral("tipos")));
    EditorActividad::Mostrar();
    m_cargando = false;
    // A row described by free text is changed in that text; one from the lists, from its units.
    if (ModoModificar())
        Enfocar(Edit(QStringLiteral("Etipo"))->text().isEmpty() ? QStringLiteral("Eunidades")
                                                                : QStringLiteral("Etipo"));
}

// Column 0 holds either free text or "type.subtype.text" as CeldasFila builds it. Example:
// "T1.S2.Descripción" gives three parts; if T1 and S2 are both selectable, the lists show them and
// Etipo is cleared; otherwise the whole text goes into Etipo.
void TFmaquinaria::LlenarDesdeFila(int fila)
{
    const FormModel *m = Modelo();
    EditorActividad::LlenarDesdeFila(fila);
    const QString descripcion = m->Celda(Tabla(), 0, fila);
    const QStringList partes = descripcion.split(QLatin1Char('.'));
    if (partes.size() >= 3 && m_tipos->SeleccionarClave(partes[0]) && m_subtipos->SeleccionarClave(partes[1])) {
        Edit(QStringLiteral("Etipo"))->clear();
        Enfocar(QStringLiteral("Eunidades"));
    } else {
        Edit(QStringLiteral("Etipo"))->setText(descripcion);
    }
}

// An empty Etipo passes, since the lists then describe the machine. Text that ComprobarTipoMaquina
// reports as NoExiste is refused with its message; otherwise the edit takes the text it returns.
bool TFmaquinaria::SalidaCampo(const QString &campo)
{
    if (campo != QLatin1String("Etipo"))
        return EditorActividad::SalidaCampo(campo);
    QLineEdit *e = Edit(campo);
    if (e->text().isEmpty())
        return true;
    const TipoMaquina tipo = ComprobarTipoMaquina(e->text(), Catalogo());
    if (tipo.estado == TipoMaquina::NoExiste) {
        Informar(QStringLiteral("Ha introducido un tipo-subtipo que no existe. Modifíquelo para continuar."));
        Enfocar(campo);
        return false;
    }
    if (tipo.texto != e->text())
        e->setText(tipo.texto);
    return true;
}

bool TFmaquinaria::ComprobarFila()
{
    // Etipo is checked again here because the accept only reruns the amount checks.
    if (!SalidaCampo(QStringLiteral("Etipo")))
        return false;
    // Both amounts are compared as whole euros. A cost or value that cannot be read is refused
    // with the same message as a value above the cost. Example: cost 1000 and value 1200 are
    // refused; value 1000 passes.
    const std::optional<qint64> coste = EurosEnteros(Edit(QStringLiteral("Ecoste"))->text());
    const std::optional<qint64> valor = EurosEnteros(Edit(QStringLiteral("Evalor"))->text());
    if (!coste || !valor || *valor > *coste) {
        Informar(QStringLiteral("El valor actual debe ser menor o igual al coste de adquisición."));
        Enfocar(QStringLiteral("Ecoste"));
        return false;
    }
    return true;
}

QList<QPair<int, QString>> TFmaquinaria::CeldasFila() const
{
    const QString tipo = Edit(QStringLiteral("Etipo"))->text();
    // Free text in Etipo wins over the lists. Otherwise the type key, subtype key and subtype text
    // are joined by dots, the form LlenarDesdeFila splits again.
    const QString descripcion = !tipo.isEmpty()
        ? tipo
        : m_tipos->Clave() + QLatin1Char('.') + m_subtipos->Clave() + QLatin1Char('.') + m_subtipos->Valor();
    const QString unidades = Edit(QStringLiteral("Eunidades"))->text();
    const QString coste = Edit(QStringLiteral("Ecoste"))->text();
    const QString valor = Edit(QStringLiteral("Evalor"))->text();
    // Writes all six columns itself: columns 4 and 5 are units times cost and units times value.
    return {{0, descripcion},
            {1, unidades},
            {2, coste},
            {3, valor},
            {4, ProductoEuros(unidades, coste)},
            {5, ProductoEuros(unidades, valor)}};
}

// ---- TFmateriales

TFmateriales::TFmateriales(TFPrincipal &editor)
    : EditorActividad(editor, DefinicionActividad(QStringLiteral("TFmateriales")))
{
}

void TFmateriales::LlenarDesdeFila(int fila)
{
    EditorActividad::LlenarDesdeFila(fila);
    // Keeps the row's year so that an emptied or refused year can be put back.
    m_anyoAnterior = Edit(QStringLiteral("Eanyo"))->text();
}

void TFmateriales::LimpiarTodo()
{
    LimpiarEdits();
    m_anyoAnterior.clear();
}

bool TFmateriales::SalidaCampo(const QString &campo)
{
    if (campo != QLatin1String("Eanyo"))
        return EditorActividad::SalidaCampo(campo);
    QLineEdit *e = Edit(campo);
    // An emptied year falls back to the last accepted one instead of being refused.
    if (e->text().isEmpty()) {
        e->setText(m_anyoAnterior);
        return true;
    }
    bool ok = false, okUltimo = false;
    const int anyo = e->text().toInt(&ok);
    // The reference year is the trimmed PBEdit1 text. If either year is not a number, or the year
    // is outside VentanaAnyosAlquiler for that year and Obras, the message is shown and the
    // previous year is restored.
    const int ultimo = Modelo()->Texto(QStringLiteral("PBEdit1")).trimmed().toInt(&okUltimo);
    if (!ok || !okUltimo || !VentanaAnyosAlquiler(ultimo, Obras()).contiene(anyo)) {
        Informar(MensajeAnyoAlquiler(Obras()));
        e->setText(m_anyoAnterior);
        Enfocar(campo);
        return false;
    }
    m_anyoAnterior = e->text();
    return true;
}

void TFmateriales::BsalirClick()
{
    // The totals are recomputed before the base step hides the window; with the editor gone only
    // the base step runs.
    if (TFPrincipal *editor = Editor())
        editor->Tablas().Materiales().CalcularTotalesMateriales(true);
    EditorActividad::BsalirClick();
}

void TFmateriales::TrasEscribir(int fila)
{
    FormModel *m = Modelo();
    const QString copia = QStringLiteral("Smateriales_aux");
    // CeldasFila is read after the write while the edits still hold the row, because BaceptarClick
    // clears them only after TrasEscribir; the same row index keeps the copy aligned.
    EscribirFilaActividad(*m, copia, fila, CeldasFila());
}

// ---- TFexperiencia

TFexperiencia::TFexperiencia(TFPrincipal &editor)
    : EditorActividad(editor, DefinicionActividad(QStringLiteral("TFexperiencia")))
{
    m_grupos = new ListaClavesWidget(QStringLiteral("VLgrupos"), this);
    m_subgrupos = new ListaClavesWidget(QStringLiteral("VLsubgrupos"), this);
    AnadirFila(QStringLiteral("Grupos"), m_grupos);
    AnadirFila(QStringLiteral("Subgrupos"), m_subgrupos);
    // Computed from the years and the duration: shown read-only and left out of Tab.
    for (const char *calculado : {"Eimp_trabajos", "Eimp_ejecutado"}) {
        QLineEdit *e = Edit(QLatin1String(calculado));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette paleta = e->palette();
        // The read-only fields take the window colour as their background.
        paleta.setColor(QPalette::Base, paleta.color(QPalette::Window));
        e->setPalette(paleta);
    }
    // The lambda reads Obras each time it runs, so the subgroups follow the current works setting.
    EnlazarSubgrupos(*m_grupos, *m_subgrupos, [this] { return TablaListaGrupos(Obras()); });
}

QLabel *TFexperiencia::RotuloAnyo(int k) const
{
    const QLineEdit *e = Edit(QStringLiteral("Eanyo%1").arg(k));
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == e)
            return l;
    return nullptr;
}

// Each year label reads "Año " plus the header named from E6aano and k. It shows only when that
// header is filled; years 1 and 2 also need Obras. Example: not works, so only years 3 to 5 can
// appear.
void TFexperiencia::MostrarAnyos()
{
    const FormModel *m = Modelo();
    for (int k = 1; k <= 5; ++k) {
        const QString anyo = m->Texto(FormModel::Nombre(QStringLiteral("E6aano"), k));
        const bool visible = !anyo.isEmpty() && (Obras() || k >= 3);
        QLabel *rotulo = RotuloAnyo(k);
        rotulo->setText(QStringLiteral("Año %1:").arg(anyo));
        rotulo->setVisible(visible);
        Edit(QStringLiteral("Eanyo%1").arg(k))->setVisible(visible);
    }
}

void TFexperiencia::Mostrar()
{
    FormModel *m = Modelo();
    if (!m)
        return;
    // Groups are reloaded on every show because Obras picks the group table, and the years are
    // laid out before the base fills the edits; in modify mode the pair from columns 1 and 2 is
    // then selected.
    CargarListaGrupos(*m_grupos, TablaListaGrupos(Obras()));
    MostrarAnyos();
    EditorActividad::Mostrar();
    if (ModoModificar())
        SeleccionarParGrupos(*m_grupos, *m_subgrupos, m->Celda(Tabla(), 1, FilaEdicion()),
                             m->Celda(Tabla(), 2, FilaEdicion()));
}

// Reads all five year edits, hidden ones included. ImporteTrabajos or ImporteAnualEjecutado may
// raise ErrorVelmoran; the message is shown, the focus goes to Edur_trabajos, and both computed
// fields keep their old text.
bool TFexperiencia::Calcular()
{
    QStringList anyos;
    for (int k = 1; k <= 5; ++k)
        anyos << Edit(QStringLiteral("Eanyo%1").arg(k))->text();
    QString trabajos, anual;
    try {
        trabajos = ImporteTrabajos(anyos, Obras());
        anual = ImporteAnualEjecutado(trabajos, Edit(QStringLiteral("Edur_trabajos"))->text());
    } catch (const ErrorVelmoran &e) {
        Informar(e.mensaje());
        Enfocar(QStringLiteral("Edur_trabajos"));
        return false;
    }
    Edit(QStringLiteral("Eimp_trabajos"))->setText(trabajos);
    Edit(QStringLiteral("Eimp_ejecutado"))->setText(anual);
    return true;
}

bool TFexperiencia::SalidaCampo(const QString &campo)
{
    // Year fields first get the amount check; Edur_trabajos skips the inherited check. Either then
    // recomputes, except during the accept's recheck, when AntesDeAceptar computes once
    // afterwards.
    const bool anyo = campo.startsWith(QLatin1String("Eanyo"));
    if (!anyo && campo != QLatin1String("Edur_trabajos"))
        return EditorActividad::SalidaCampo(campo);
    if (anyo && !EditorActividad::SalidaCampo(campo))
        return false;
    return Comprobando() || Calcular();
}

bool TFexperiencia::AntesDeAceptar() { return Calcular(); }

bool TFexperiencia::ComprobarFila()
{
    // Only the years on screen are required: years 1 and 2 only for works, and a year whose header
    // is empty is hidden and skipped.
    QStringList anyos;
    if (Obras())
        anyos << QStringLiteral("Eanyo1") << QStringLiteral("Eanyo2");
    anyos << QStringLiteral("Eanyo3") << QStringLiteral("Eanyo4") << QStringLiteral("Eanyo5");
    for (const QString &campo : anyos) {
        QLineEdit *e = Edit(campo);
        if (!e->isVisibleTo(this)) // a year without its header cannot be filled
            continue;
        if (e->text().isEmpty()) {
            FaltaCampo(campo);
            return false;
        }
    }
    return true;
}

QList<QPair<int, QString>> TFexperiencia::CeldasFila() const
{
    QList<QPair<int, QString>> celdas = EditorActividad::CeldasFila();
    // Group and subgroup keys go to columns 1 and 2, where Mostrar reads them back.
    celdas.append({1, m_grupos->Clave()});
    celdas.append({2, m_subgrupos->Clave()});
    return celdas;
}

void TFexperiencia::TrasEscribir(int)
{
    TFPrincipal *editor = Editor();
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    // The year columns are kept under their years, so moving the experience years away and back
    // brings the new row's amounts along.
    const QList<QStringList> &filas = m.Campo(Tabla()).celdas;
    // Column 8 + k holds year k's amounts. value() gives empty text for a short row, so every
    // saved column has one entry per row, stored under the year in that header.
    for (int k = 1; k <= 5; ++k) {
        QStringList columna;
        columna.reserve(filas.size());
        for (const QStringList &fila : filas)
            columna.append(fila.value(8 + k));
        editor->Reglas().Anyos().experiencia.Guardar(m.Texto(FormModel::Nombre(QStringLiteral("E6aano"), k)), columna);
    }
    ComprobarExperiencia(m);
}

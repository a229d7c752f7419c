#include "TFgrupos.h"

#include "ListaClaves.h"
#include "TFPrincipal.h"

#include "common/Comando.h"
#include "common/IniCifrado.h"
#include "formulario/FormModel.h"
#include "formulario/GruposServicios.h"
#include "formulario/ReglasActividad.h"

#include <QPushButton>

namespace {

const DefinicionEditorFila &DefinicionGrupos()
{
    static const DefinicionEditorFila d{
        "TFgrupos", "Seleccionar Grupo y Subgrupo",
        "Sgrupos1", {},
        {},         {},
        {},         0,
        true,       "Se ha alcanzado el límite de grupos-subgrupos que se pueden introducir."};
    return d;
}

QString Lista(const QString &tipo)
{
    return tipo == QLatin1String("O") ? QStringLiteral("grupos_O") : QStringLiteral("grupos_S");
}

} // namespace

TFgrupos::TFgrupos(TFPrincipal &editor) : EditorFila(editor, DefinicionGrupos())
{
    m_tipo = editor.Modelo().Texto(QStringLiteral("Etiposol"));
    m_grupos = new ListaClavesWidget(QStringLiteral("VLgrupos"), this);
    m_subgrupos = new ListaClavesWidget(QStringLiteral("VLsubgrupos"), this);
    AnadirFila(QStringLiteral("Grupos"), m_grupos);
    AnadirFila(QStringLiteral("Subgrupos"), m_subgrupos);
    connect(m_grupos, &ListaClavesWidget::Elegida, this, Protegido([this] {
                const std::unique_ptr<LectorIni> lista = CargarIni(Lista(m_tipo));
                m_subgrupos->Cargar(LeerListaClaves(*lista, m_grupos->Clave()));
            }));
    EjecutarComando([this] {
        const std::unique_ptr<LectorIni> lista = CargarIni(Lista(m_tipo));
        m_grupos->Cargar(LeerListaClaves(*lista, QStringLiteral("grupos")));
    });
}

QString TFgrupos::ElegirTablaGrupos() const
{
    const FormModel *m = Modelo();
    return m ? TablaGrupos(::ElegirTablaGrupos(*m)) : TablaGrupos(0);
}

void TFgrupos::Mostrar()
{
    FormModel *m = Modelo();
    if (!m)
        return;
    const int fila = FilaEdicion();
    if (fila >= 0 && fila < m->Filas(Tabla()) && !m->Celda(Tabla(), 0, fila).isEmpty()) {
        PonerModo(true);
        const QString grupo = m->Celda(Tabla(), 0, fila);
        const QString subgrupo = m->Celda(Tabla(), 1, fila);
        if (ParNoAdmitidoServicios(grupo, subgrupo) || !m_grupos->SeleccionarClave(grupo))
            m_grupos->SeleccionarPrimera();
        else
            m_subgrupos->SeleccionarClave(subgrupo);
    } else {
        PonerModo(false);
        m_grupos->SeleccionarPrimera();
    }
    m_grupos->setFocus();
}

void TFgrupos::BaceptarClick()
{
    FormModel *m = Modelo();
    if (!m) {
        hide();
        return;
    }
    if (m_grupos->Clave().isEmpty() || m_subgrupos->Clave().isEmpty())
        return;
    const bool modificar = ModoModificar();
    const int indice = std::max(0, IndiceTablaGrupos(Tabla()));
    const ResultadoGrupos r = AceptarParGrupos(*m, {m_grupos->Clave(), m_subgrupos->Clave()}, modificar,
                                               PosicionParGrupos(indice, FilaEdicion()));
    switch (r.estado) {
    case ResultadoGrupos::Repetido:
        Informar(QStringLiteral("Ya existe el grupo - subgrupo elegido. Revise los datos."));
        return;
    case ResultadoGrupos::Lleno: Informar(QStringLiteral("No se pueden introducir más grupos-subgrupos")); return;
    case ResultadoGrupos::Escrito: break;
    }
    EstablecerTabla(TablaGrupos(r.indice));
    EstablecerFilaEdicion(modificar ? r.fila : -1);
    if (!modificar)
        if (QWidget *t = Editor()->Control(Tabla()))
            t->setFocus();
    if (r.limite) {
        Informar(Definicion().mensajeLimite);
        EstablecerFilaEdicion(r.fila);
        Mostrar();
        return;
    }
    if (!modificar)
        activateWindow();
}

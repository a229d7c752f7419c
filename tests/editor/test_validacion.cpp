// The editor's validation through its widgets: the report's lines and controls, the success
// message, the field being typed committed first, row editors closed, the marks on the form
// (frames, tooltips, tabs) appearing, clearing and leading to the next fault.
#include "../data/solicitudes/SolicitudValida.h"
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/InformeValidacion.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/ValidarSolicitud.h"
#include "validadores/Avisos.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

const QString kCorrecta = QStringLiteral("Los datos introducidos en la solicitud son correctos.");

// The report's lines as the editor hands them over.
struct Informe {
    QList<QList<LineaInforme>> llamadas;
    InformeValidacionTemporal guarda{[this](const QList<LineaInforme> &l) {
        llamadas << l;
        return l.isEmpty();
    }};
};

void EscribirSolicitud(const QByteArray &texto)
{
    EscribirTextoFicheroSolicitud(texto, CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol"));
}

QByteArray TextoValido(bool obras)
{
    FormModel m;
    relleno::RellenarValida(m, obras);
    return ArchivoSolicitudPol().Generar(m);
}

void Activar(TFPrincipal &e)
{
    e.show();
    QApplication::setActiveWindow(&e);
    QVERIFY(QTest::qWaitForWindowActive(&e));
}

} // namespace

class PruebaValidacionEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

    std::unique_ptr<TFPrincipal> Abrir(const QByteArray &texto)
    {
        auto e = std::make_unique<TFPrincipal>(nullptr, QDate(2026, 5, 10));
        e->EstablecerInterfaz(&m_usuario);
        e->DescartarAlCerrar();
        EscribirSolicitud(texto);
        if (!e->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol")))
            qWarning("AbrirSolicitud: %s", qPrintable(e->UltimoError()));
        return e;
    }

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    void init() { m_usuario = UsuarioGuion(); }

    void solicitudEnBlancoInformaYMarca()
    {
        Informe informe;
        auto e = Abrir(TextoSolicitudEnBlanco(QStringLiteral("O")));
        const MostrarAvisosTemporal avisos(true);
        e->TBValidarClick();
        QVERIFY(m_usuario.mensajes.isEmpty()); // no success message
        QVERIFY(MostrarAvisos()); // the validators speak again
        QCOMPARE(informe.llamadas.size(), 1);
        const QList<LineaInforme> &lineas = informe.llamadas.first();
        QCOMPARE(lineas.size(), 89); // the documented list of a blank works application
        const QList<FalloSolicitud> fallos = ValidarSolicitud(e->Modelo());
        for (int i = 0; i < lineas.size(); ++i)
            QCOMPARE(lineas[i].mensaje, fallos[i].mensaje);
        QCOMPARE(lineas[0].control, e->Control("Csoli1"));
        QCOMPARE(lineas[5].control, e->Control("Bpoblacion"));
        // The groups' panel has no widget: its fault leads to the first table.
        const auto grupos = std::find_if(lineas.begin(), lineas.end(), [](const LineaInforme &l) {
            return l.mensaje.startsWith(QStringLiteral("La tabla 'Grupo - Subgrupos'"));
        });
        QVERIFY(grupos != lineas.end());
        QCOMPARE(grupos->control, e->Control("Sgrupos1"));
        for (const LineaInforme &l : lineas)
            QVERIFY2(l.control, qPrintable(l.mensaje));

        // Marks: a frame around each faulty control, its messages as tooltip, the tabs in red.
        QFrame *marco = e->Marcas().Marco("Enombre");
        QVERIFY(marco);
        QCOMPARE(marco->parentWidget(), e->Control("Enombre")->parentWidget());
        QVERIFY(marco->geometry().contains(e->Control("Enombre")->geometry()));
        QCOMPARE(e->Control("Bpoblacion")->toolTip(),
                 QStringLiteral("El campo 'Población' de la página 1 no puede estar vacío.\n"
                                "El campo 'Provincia' de la página 1 no puede estar vacío."));
        QTabBar *pestanas = e->PageControl1()->tabBar();
        for (const int pagina : {0, 1, 5, 10, 11, 12, 13, 15, 17, 19})
            QVERIFY2(pestanas->tabTextColor(pagina) == QColor(0xd0, 0, 0), qPrintable(QString::number(pagina)));
        for (const int pagina : {3, 4, 6, 7, 8, 9, 16})
            QVERIFY2(!pestanas->tabTextColor(pagina).isValid(), qPrintable(QString::number(pagina)));
        QVERIFY(!e->PageControl1()->tabIcon(0).isNull());

        // Afterwards an unreadable amount left on page 11 still gets the validator's own message.
        QStringList mensajes;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaAceptar;
        });
        e->Modelo().EstablecerTexto("Ecapsus1", "1,234.56");
        e->Reglas().Salida("Ecapsus1");
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(e->Modelo().Texto("Ecapsus1"), QStringLiteral("0"));
    }

    void marcasSeQuitanAlCorregir()
    {
        Informe informe;
        auto e = Abrir(TextoSolicitudEnBlanco(QStringLiteral("O")));
        e->TBValidarClick();
        QVERIFY(e->Marcas().Marcados().contains("Enombre"));
        const QString ayudaCp = e->Control("Ecp")->toolTip();
        QVERIFY(!ayudaCp.isEmpty());
        e->Modelo().EstablecerTexto("Enombre", "OBRAS DEL SUR SL");
        // Corrected: the mark goes shortly after, the others stay.
        QTRY_VERIFY(!e->Marcas().Marcados().contains("Enombre"));
        QVERIFY(!e->Marcas().Marco("Enombre"));
        QVERIFY(e->Control("Enombre")->toolTip().isEmpty());
        QCOMPARE(e->Control("Ecp")->toolTip(), ayudaCp);
        // A fault that appears meanwhile is not marked before the next validation.
        e->Modelo().EstablecerMarcado("Csoli4", true); // asks for Mindicual
        e->Marcas().Revisar();
        QVERIFY(!e->Marcas().Marcados().contains("Mindicual"));
        e->TBValidarClick();
        QVERIFY(e->Marcas().Marcados().contains("Mindicual"));
        QVERIFY(!e->Marcas().Marcados().contains("Csoli4"));
        // A page whose faults are all corrected loses its red tab.
        for (const char *campo : {"Eregistro", "Eregpob", "Efechains", "Efechaini", "Ecasocial"})
            e->Modelo().EstablecerTexto(campo, "1");
        e->Modelo().EstablecerTexto("Efechains", "01/02/2003");
        e->Modelo().EstablecerTexto("Efechaini", "01/02/2003");
        e->Modelo().EstablecerCeldas("Sescrituras", {{"Constitución", "01/02/2003"}});
        e->Marcas().Revisar();
        QVERIFY(!e->PageControl1()->tabBar()->tabTextColor(5).isValid());
        QVERIFY(e->PageControl1()->tabIcon(5).isNull());
    }

    void solicitudCorrecta()
    {
        Informe informe;
        auto e = Abrir(TextoValido(false));
        m_usuario.mensajes.clear(); // what the load told
        e->TBValidarClick();
        QCOMPARE(informe.llamadas.size(), 1);
        QVERIFY(informe.llamadas.first().isEmpty()); // the report list is emptied all the same
        QCOMPARE(m_usuario.mensajes, QStringList{kCorrecta});
        QVERIFY(e->Marcas().Marcados().isEmpty());
    }

    void campoEnEdicionSeConfirmaAntes()
    {
        Informe informe;
        auto e = Abrir(TextoValido(true));
        Activar(*e);
        e->PageControl1()->setCurrentIndex(1);
        auto *nif = qobject_cast<QLineEdit *>(e->Control("Eanif"));
        nif->setFocus();
        QTRY_VERIFY(nif->hasFocus());
        nif->selectAll();
        QTest::keyClicks(nif, "B45123456"); // a wrong control character, never left
        e->TBValidarClick();
        QVERIFY(nif->hasFocus() || QApplication::focusWidget() == nif);
        QCOMPARE(e->Modelo().Texto("Eanif"), QString()); // its exit rule refused it
        QCOMPARE(informe.llamadas.size(), 1);
        QCOMPARE(informe.llamadas.first().size(), 1);
        QCOMPARE(informe.llamadas.first().first().mensaje,
                 QStringLiteral("El campo 'CIF' de la página 2 no puede estar vacío."));
        QVERIFY(!m_usuario.mensajes.contains(kCorrecta));
    }

    void editoresDeFilaSeCierran()
    {
        Informe informe;
        auto e = Abrir(TextoValido(true));
        Activar(*e);
        auto *fila = new QDialog(e.get(), Qt::Tool);
        fila->show();
        QVERIFY(fila->isVisible());
        e->TBValidarClick();
        QVERIFY(!fila->isVisible());
    }

    // The draft closes every row editor first, as the validation does (with no converter path
    // configured it stops there).
    void borradorCierraEditoresDeFila()
    {
        auto e = Abrir(TextoValido(true));
        ServiciosEditor servicios;
        servicios.rutaConversor = [] { return QString(); };
        e->EstablecerServicios(servicios);
        Activar(*e);
        EditorFila *escrituras = e->Tablas().EditorDe(QStringLiteral("Sescrituras"), true);
        QVERIFY(escrituras);
        escrituras->show();
        QVERIFY(escrituras->isVisible());
        e->TBborradorClick();
        QVERIFY(!escrituras->isVisible());
    }

    // Leaving a page closes the row editor of its table, and only that one.
    void salirDeUnaPaginaCierraSuEditorDeFila()
    {
        auto e = Abrir(TextoValido(true));
        Activar(*e);
        const int paginaEscrituras = e->Modelo().Campo(QStringLiteral("Sescrituras")).definicion->pagina;
        const int paginaApoderados = e->Modelo().Campo(QStringLiteral("Sapoderados")).definicion->pagina;
        QVERIFY(paginaEscrituras != paginaApoderados);
        EditorFila *escrituras = e->Tablas().EditorDe(QStringLiteral("Sescrituras"), true);
        EditorFila *apoderados = e->Tablas().EditorDe(QStringLiteral("Sapoderados"), true);
        QVERIFY(escrituras && apoderados);
        e->PageControl1()->setCurrentIndex(paginaEscrituras);
        escrituras->show();
        apoderados->show();
        e->PageControl1()->setCurrentIndex(paginaEscrituras + 1);
        QVERIFY(!escrituras->isVisible());
        QVERIFY(apoderados->isVisible()); // its page was not the one left
        e->PageControl1()->setCurrentIndex(paginaApoderados);
        e->PageControl1()->setCurrentIndex(0);
        QVERIFY(!apoderados->isVisible());
    }

    void atajoLlevaAlSiguienteError()
    {
        Informe informe;
        auto e = Abrir(TextoSolicitudEnBlanco(QStringLiteral("O")));
        Activar(*e);
        e->TBValidarClick();
        const QStringList marcados = e->Marcas().Marcados();
        e->PageControl1()->setCurrentIndex(9);
        e->Control("Eotroorg")->setFocus(); // not marked: the first fault comes next
        QTest::keyClick(e.get(), Qt::Key_F8);
        QTRY_COMPARE(QApplication::focusWidget(), e->Control(marcados[0]));
        QCOMPARE(e->PageControl1()->currentIndex(), 0);
        QCOMPARE(e->Marcas().IrAlSiguiente(), marcados[1]);
        // From the last fault (on page 19) back to the first.
        e->Control(marcados.last())->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), e->Control(marcados.last()));
        QCOMPARE(e->Marcas().IrAlSiguiente(), marcados[0]);
        QCOMPARE(e->PageControl1()->currentIndex(), 0);
    }
};

QTEST_MAIN(PruebaValidacionEditor)
#include "test_validacion.moc"

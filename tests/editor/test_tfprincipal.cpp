// The editor window offscreen: pages and tabs, the services layout, page pictures, the
// reference-year controls, focus colours, typing, closing, and the buttons' seams.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The tab page (index) that holds a widget, through scroll area and page, or -1.
int PaginaDe(TFPrincipal &e, QWidget *w)
{
    for (int i = 0; i < e.PageControl1()->count(); ++i)
        if (e.PageControl1()->widget(i)->isAncestorOf(w))
            return i;
    return -1;
}

} // namespace

class PruebaTFPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    void init() { m_usuario = UsuarioGuion(); }

    void pestanas_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("visible");
        const struct {
            int i;
            const char *hoja, *titulo;
            bool visible;
        } filas[] = {
            {0, "TabSheet1", "Pág 1", true},      {1, "TabSheet2", "Pág. 2", true},
            {2, "TabSheet3", "Pág. 3", false},    {3, "TabSheet4", "Pág. 3", true},
            {4, "TabSheet5", "Pág. 4", true},     {5, "TabSheet6", "Pág. 5", true},
            {6, "TabSheet7", "Pág. 6", true},     {7, "TabSheet17", "Pág. 7", true},
            {8, "TabSheet8", "Pág. 8", true},     {9, "TabSheet9", "Pág. 9", true},
            {10, "TabSheet10", "Pág. 10", true},  {11, "TabSheet11", "Pág. 11", true},
            {12, "TabSheet12", "Pág. 12", true},  {13, "TabSheet18", "Pág 13", true},
            {14, "TabSheet13", "Pág. 12", false}, {15, "TabSheet14", "Pág. 14", true},
            {16, "TabSheet15", "Pág 15", true},   {17, "TabSheet16", "Pág. 16-17", true},
            {18, "TabSheet21", "Pág. 21", false}, {19, "TabSheet22", "Pág. 18", true},
        };
        for (const auto &f : filas)
            QTest::newRow(f.hoja) << f.i << QString::fromLatin1(f.hoja) << QString::fromUtf8(f.titulo) << f.visible;
    }
    void pestanas()
    {
        QFETCH(int, indice);
        QFETCH(QString, hoja);
        QFETCH(QString, titulo);
        QFETCH(bool, visible);
        auto e = EditorAbierto("O", &m_usuario);
        QCOMPARE(e->windowTitle(), QStringLiteral("Formulario - prueba.pol"));
        QTabWidget *p = e->PageControl1();
        QCOMPARE(p->count(), 20);
        QCOMPARE(p->widget(indice)->objectName(), hoja);
        QCOMPARE(p->tabText(indice), titulo);
        QCOMPARE(p->isTabVisible(indice), visible);
        // Each page is a scroll box holding the page's content, whose first child is the picture.
        QScrollArea *caja = e->Caja(indice);
        QCOMPARE(PaginaDe(*e, caja), indice);
        QVERIFY(caja->widget()->findChild<QLabel *>(QStringLiteral("Image%1").arg(indice)));
    }

    // Every field widget lies on the tab page of its catalogue entry, inside that page's
    // scroll box, so the report window can bring any of them on screen.
    void controlesEnSuPagina()
    {
        auto e = EditorAbierto("O", &m_usuario);
        int conControl = 0;
        for (const DefinicionCampo &d : CatalogoCampos()) {
            QWidget *w = e->Control(d.nombre);
            if (!d.tieneControl() || d.tipo == TipoCampo::Panel) {
                QVERIFY2(!w, qPrintable(d.nombre));
                continue;
            }
            QVERIFY2(w, qPrintable(d.nombre));
            QCOMPARE(w->objectName(), d.nombre);
            if (d.pagina >= 0) {
                QVERIFY2(PaginaDe(*e, w) == d.pagina, qPrintable(d.nombre));
                QVERIFY2(e->Caja(d.pagina)->widget()->isAncestorOf(w), qPrintable(d.nombre));
                QCOMPARE(w->geometry(), e->Modelo().Geometria(d.nombre));
            }
            ++conControl;
        }
        QVERIFY(conControl > 300);
    }

    // A services application hides the extra years and staff rows and moves what follows them.
    void disposicionServicios_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("visibleEnServicios");
        QTest::addColumn<QRect>("cambio"); // dx, dy, dw, 0
        QTest::newRow("Enumtratc3") << "Enumtratc3" << true << QRect(0, 0, 0, 0);
        QTest::newRow("Enumtratc4") << "Enumtratc4" << false << QRect();
        QTest::newRow("Eencargados") << "Eencargados" << false << QRect();
        QTest::newRow("nPersonalBtn") << "nPersonalBtn" << true << QRect(0, -222, 0, 0);
        QTest::newRow("Easinumhojas") << "Easinumhojas" << true << QRect(0, -222, 0, 0);
        QTest::newRow("E5bano2") << "E5bano2" << false << QRect();
        QTest::newRow("E5bano3") << "E5bano3" << true << QRect(-217, 0, 0, 0);
        QTest::newRow("Ealquiler4") << "Ealquiler4" << true << QRect(-217, 0, -7, 0);
        QTest::newRow("E5bano5") << "E5bano5" << true << QRect(-224, 0, 0, 0);
        QTest::newRow("Sexperiencia") << "Sexperiencia" << true << QRect(0, 0, -169, 0);
        QTest::newRow("LNIF16") << "LNIF16" << true << QRect(-173, 0, 0, 0);
        QTest::newRow("E6aano1") << "E6aano1" << false << QRect();
        QTest::newRow("E6aano3") << "E6aano3" << true << QRect(-171, 0, -10, 0);
        QTest::newRow("E6aano5") << "E6aano5" << true << QRect(-182, 0, 12, 0);
        QTest::newRow("Etotal2") << "Etotal2" << false << QRect();
        QTest::newRow("Eparticular3") << "Eparticular3" << true << QRect(0, -46, 0, 0);
        QTest::newRow("Etotaleuros3") << "Etotaleuros3" << true << QRect(0, -46, 0, 0);
        QTest::newRow("M6obs") << "M6obs" << true << QRect(0, -63, 0, 0);
    }
    void disposicionServicios()
    {
        QFETCH(QString, campo);
        QFETCH(bool, visibleEnServicios);
        QFETCH(QRect, cambio);
        auto obras = EditorAbierto("O", &m_usuario);
        auto servicios = EditorAbierto("S", &m_usuario);
        QWidget *o = obras->Control(campo);
        QWidget *s = servicios->Control(campo);
        QVERIFY(o && s);
        QVERIFY(!o->isHidden());
        QCOMPARE(!s->isHidden(), visibleEnServicios);
        QCOMPARE(servicios->Modelo().Visible(campo), visibleEnServicios);
        if (visibleEnServicios) {
            const QRect g = o->geometry();
            QCOMPARE(s->geometry(),
                     QRect(g.x() + cambio.x(), g.y() + cambio.y(), g.width() + cambio.width(), g.height()));
        }
    }

    void columnasServicios()
    {
        auto s = EditorAbierto("S", &m_usuario);
        auto *t = qobject_cast<QTableWidget *>(s->Control("Sexperiencia"));
        QVERIFY(t);
        QVERIFY(t->isColumnHidden(9));
        QVERIFY(t->isColumnHidden(10));
        QCOMPARE(t->columnWidth(11), 81);
        QCOMPARE(t->columnWidth(12), 84);
        QCOMPARE(t->columnWidth(13), 94);
        QCOMPARE(s->Modelo().Ancho("Stexperiencia", 3), 0);
        auto o = EditorAbierto("O", &m_usuario);
        QCOMPARE(qobject_cast<QTableWidget *>(o->Control("Sexperiencia"))->columnWidth(9), 93);
        // Any other kind keeps the works layout.
        auto x = EditorAbierto("X", &m_usuario);
        QVERIFY(!x->Control("Enumtratc4")->isHidden());
    }

    // Only the page on screen holds its picture; pictures come from the kind's folder.
    void imagenes()
    {
        auto e = EditorAbierto("S", &m_usuario);
        QVERIFY(e->Interactivo());
        QCOMPARE(e->PaginaConImagen(), 0);
        QVERIFY(e->ImagenCargada(0));
        QVERIFY(!e->ImagenCargada(17));
        e->PageControl1()->setCurrentIndex(17);
        QCOMPARE(e->PaginaConImagen(), 17);
        QVERIFY(e->ImagenCargada(17));
        QVERIFY(!e->ImagenCargada(0));
        QLabel *imagen = e->Caja(17)->widget()->findChild<QLabel *>("Image17");
        QCOMPARE(imagen->pixmap().size(), QSize(1580, 802));
        QCOMPARE(e->Caja(17)->widget()->size(), QSize(1580, 802));
        QLabel *inserto = e->Caja(4)->widget()->findChild<QLabel *>("Image4_1");
        QVERIFY(inserto);
        QCOMPARE(inserto->pixmap().size(), QSize(592, 141));
        // The pictures are read from the installation data and decrypted in memory: no plain copy
        // is written anywhere, and the user's data root holds none.
        QCOMPARE(QDir(CarpetaInstalacion() + "PNGS/Servicios").entryList({"*.png"}, QDir::Files), QStringList());
        // Each picture once at the layout's size and once at twice the pixels (dense screens).
        QCOMPARE(QDir(CarpetaInstalacion() + "PNGS/Servicios").entryList({"*.bd"}, QDir::Files).size(), 36);
        QCOMPARE(QDir(CarpetaInstalacion() + "PNGS/Servicios").entryList({"*@2x.bd"}, QDir::Files).size(), 18);
        QVERIFY(!QFile::exists(CarpetaPrograma() + "PNGS"));
    }

    // A data root left by an older version keeps its copies of the pictures and layouts; the
    // editor reads those of the installation, so an upgrade shows the new pictures.
    void raizAntiguaUsaLaInstalacion()
    {
        RaizPrueba raiz;
        QImage vieja(10, 10, QImage::Format_RGB32);
        vieja.fill(Qt::red);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        vieja.save(&png, "PNG");
        QVERIFY(EscribirTodo(raiz.Ruta("PNGS/Obras/1.bd"), TCrypto().Cifrar(png.data())));
        QVERIFY(EscribirTodo(raiz.Ruta("paginas/1.txt"), "pagina 1 10 10\n"));
        auto e = EditorAbierto("O", &m_usuario);
        QVERIFY2(e->Interactivo(), qPrintable(e->UltimoError()));
        QLabel *imagen = e->Caja(0)->widget()->findChild<QLabel *>("Image0");
        QVERIFY(imagen);
        QVERIFY(imagen->pixmap().width() > 100); // the installation's page, not the old 10 x 10 copy
        QVERIFY(e->Control("Enombre")->geometry().width() > 10);
        QVERIFY(QFile::exists(raiz.Ruta("PNGS/Obras/1.bd"))); // the user's folder is never cleaned behind their back
    }

    // A picture that is missing or is no picture fails the opening; nothing later runs.
    void imagenQueFalta_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("no existe") << QByteArray();
        QTest::newRow("no es una imagen") << QByteArray("x");
    }
    void imagenQueFalta()
    {
        QFETCH(QByteArray, contenido);
        InstalacionPrueba instalacion;
        const QString ruta = instalacion.Ruta("PNGS/Servicios/22.bd");
        QVERIFY(QFile::remove(ruta));
        if (!contenido.isEmpty())
            QVERIFY(EscribirTodo(ruta, TCrypto().Cifrar(contenido)));
        ArchivoMemoria archivo;
        archivo.estado->guardado = QByteArray("x");
        archivo.estado->valores.insert("efaeat", "01/01/2000");
        auto e = EditorAbierto("S", &m_usuario, std::make_unique<ArchivoMemoria>(archivo));
        QVERIFY(!e->Interactivo());
        QVERIFY2(e->UltimoError().contains("22"), qPrintable(e->UltimoError()));
        // The certificate check never ran.
        QCOMPARE(e->Modelo().Texto("efaeat"), QStringLiteral("01/01/2000"));
        QVERIFY(m_usuario.mensajes.isEmpty());
    }

    // The controls are placed from the installation's layouts: an older copy in the program's
    // folder does not matter.
    void disposicionesDeLaInstalacion()
    {
        RaizPrueba raiz;
        QVERIFY(EscribirTodo(raiz.Ruta("paginas/1.txt"), "pagina 1 802 1134\ncampo Eviejo 1 1 10 10\n"));
        auto e = EditorAbierto("O", &m_usuario);
        QVERIFY(e->Interactivo());
        QCOMPARE(e->Control("Enombre")->geometry(), QRect(200, 436, 562, 20));
    }

    void ficheroIlegible()
    {
        ArchivoMemoria archivo; // holds nothing: missing or unreadable
        auto e = std::make_unique<TFPrincipal>();
        e->EstablecerArchivo(std::make_unique<ArchivoMemoria>(archivo));
        e->EstablecerTipoSolicitud("O");
        QVERIFY(!e->AbrirSolicitud(CarpetaPrograma() + "pendientes/nada.pol"));
        QVERIFY(!e->Interactivo());
        QCOMPARE(e->PaginaConImagen(), -1);
        e->DescartarAlCerrar();
    }

    // A certificate date exactly six months old stays; one day older is emptied with its message.
    void certificadosCaducados()
    {
        ArchivoMemoria archivo;
        archivo.estado->guardado = QByteArray("x");
        archivo.estado->valores = {{"efaeat", "10/11/2025"}, {"efss", "09/11/2025"}, {"Efconshda", "31/10/2025"}};
        auto e = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo), QDate(2026, 5, 10));
        QVERIFY(e->Interactivo());
        QCOMPARE(e->Modelo().Texto("efaeat"), QStringLiteral("10/11/2025"));
        QCOMPARE(e->Modelo().Texto("efss"), QString());
        QCOMPARE(e->Modelo().Texto("Efconshda"), QString());
        QCOMPARE(m_usuario.mensajes,
                 QStringList({"El certificado de la Seguridad Social indicado en la página 3 está caducado.",
                              "El certificado de la Varenta indicado en la página 3 está caducado."}));
        // 31 August + 6 months is the last day of February.
        archivo.estado->valores = {{"efaeat", "31/08/2025"}};
        m_usuario.mensajes.clear();
        auto f = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo), QDate(2026, 2, 28));
        QCOMPARE(f->Modelo().Texto("efaeat"), QStringLiteral("31/08/2025"));
        auto g = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo), QDate(2026, 3, 1));
        QCOMPARE(g->Modelo().Texto("efaeat"), QString());
    }

    // First display: the years of an empty application for the current year.
    void anyosIniciales_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("referencia");
        QTest::newRow("2026") << QDate(2026, 5, 10) << 2031 << 2011 << 2025;
        QTest::newRow("2008") << QDate(2008, 1, 1) << 2013 << 1993 << 2007;
        QTest::newRow("antes de 2008") << QDate(2007, 12, 31) << 2019 << 1995 << 2009;
    }
    void anyosIniciales()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, maximo);
        QFETCH(int, minimo);
        QFETCH(int, referencia);
        TFPrincipal e(nullptr, hoy);
        e.DescartarAlCerrar();
        const FormModel &m = e.Modelo();
        QCOMPARE(e.AnyoReferencia(), referencia);
        QCOMPARE(m.Maximo("UpDown1"), maximo);
        QCOMPARE(m.Minimo("UpDown1"), minimo);
        QCOMPARE(m.Texto("PBEdit1"), QString::number(referencia));
        QCOMPARE(m.Texto("E3aano1"), QString::number(referencia - 2));
        QCOMPARE(m.Texto("E3bano1"), QString::number(referencia - 2));
        QCOMPARE(m.Texto("Eanomed1"), QString::number(referencia));
        QCOMPARE(m.Texto("E5bano1"), QString::number(referencia - 4));
        QCOMPARE(m.Texto("E6aano1"), QString::number(referencia - 4));
        QCOMPARE(m.Texto("E6bano1"), QString::number(referencia - 4));
        QCOMPARE(m.Posicion("UDE5bano1"), referencia - 4);
        QCOMPARE(m.Maximo("UDE5bano1"), maximo - 4);
        QCOMPARE(m.Minimo("UDE3aano1"), minimo - 2);
        // Every column of a block shows its year.
        QCOMPARE(m.Texto("E3aano2"), QString::number(referencia - 1));
        QCOMPARE(m.Texto("E6bano5"), QString::number(referencia));
        QCOMPARE(e.PageControl1()->currentIndex(), 0);
    }

    // The reference-year controls follow the page on screen; the year shown is the newest of
    // that page's columns.
    void cambioDePagina_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QStringList>("valores"); // name=value
        QTest::addColumn<QString>("anyo");
        QTest::addColumn<bool>("casilla");
        QTest::newRow("17 con el quinto") << 17 << QStringList{"E6aano4=2023", "E6aano5=2024"} << "2024" << true;
        QTest::newRow("17 sin el quinto") << 17 << QStringList{"E6aano4=2023", "E6aano5="} << "2023" << true;
        QTest::newRow("16") << 16 << QStringList{"E5bano4=2020", "E5bano5=2021"} << "2021" << true;
        QTest::newRow("19 sin el quinto") << 19 << QStringList{"E6bano4=2019", "E6bano5="} << "2019" << true;
        QTest::newRow("11") << 11 << QStringList{"E3aano2=2022", "E3aano3=2023"} << "2023" << true;
        QTest::newRow("5 toma el bloque A") << 5 << QStringList{"E3aano2=2022", "E3aano3="} << "2022" << false;
        QTest::newRow("12 sin años") << 12 << QStringList{"E6aano5=2024", "E3aano3=", "E3aano2="} << "" << false;
    }
    void cambioDePagina()
    {
        QFETCH(int, pagina);
        QFETCH(QStringList, valores);
        QFETCH(QString, anyo);
        QFETCH(bool, casilla);
        auto e = EditorAbierto("O", &m_usuario);
        for (const QString &v : valores)
            e->Modelo().EstablecerTexto(v.section('=', 0, 0), v.section('=', 1));
        e->Modelo().EstablecerMarcado("CheckBox1", true);
        e->PageControl1()->setCurrentIndex(pagina);
        QCOMPARE(e->Modelo().Texto("PBEdit1"), anyo);
        QWidget *contenido = e->Caja(pagina)->widget();
        for (const char *n : {"Label4", "PBEdit1", "UpDown1", "Label5", "CheckBox1"})
            QCOMPARE(e->Control(n)->parentWidget(), contenido);
        QCOMPARE(e->Control("PBEdit1")->geometry(), QRect(638, 18, 120, 21));
        QCOMPARE(e->Control("UpDown1")->pos(), QPoint(758, 18));
        QCOMPARE(!e->Control("CheckBox1")->isHidden(), casilla);
        QCOMPARE(!e->Control("Label5")->isHidden(), casilla);
        QVERIFY(!e->Modelo().Marcado("CheckBox1"));
        QCOMPARE(e->Caja(pagina)->verticalScrollBar()->value(), 0);
    }

    // Typing keeps the field's rules; a loaded value is never cut.
    void escritura_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("mayúsculas") << "Enombre"
                                    << ""
                                    << "acme s.a."
                                    << "ACME S.A.";
        QTest::newRow("código postal") << "Ecp"
                                       << ""
                                       << "28a0-0199"
                                       << "28001";
        QTest::newRow("correo de página 2") << "Eacorreoe"
                                            << "" << QString(35, 'c') << QString(30, 'c');
        QTest::newRow("cargado largo") << "Enombre" << QString(70, 'N') << "xyz" << QString(70, 'N');
        QTest::newRow("epígrafe") << "Eepigrafe1"
                                  << ""
                                  << "1.2.3a4"
                                  << "1.234";
    }
    void escritura()
    {
        QFETCH(QString, campo);
        QFETCH(QString, previo);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        auto e = EditorAbierto("O", &m_usuario);
        e->Modelo().EstablecerHabilitado(campo, true);
        e->Modelo().EstablecerTexto(campo, previo);
        auto *edicion = qobject_cast<QLineEdit *>(e->Control(campo));
        QVERIFY(edicion);
        QCOMPARE(edicion->text(), previo);
        edicion->setCursorPosition(edicion->text().size());
        QTest::keyClicks(edicion, teclas);
        QCOMPARE(edicion->text(), esperado);
        QCOMPARE(e->Modelo().Texto(campo), esperado);
        if (previo.size() > 60) {
            QTest::keyClick(edicion, Qt::Key_Backspace);
            QCOMPARE(e->Modelo().Texto(campo), previo.left(previo.size() - 1));
        }
    }

    // Clicking the reference-year arrows takes the focus to the year box: the field being typed
    // into is left (its exit rule runs) before its column moves to another year, so the year
    // keeps the checked amount, not the raw text.
    void flechasDelAnyoTomanElFoco()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        QApplication::setActiveWindow(e.get());
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        e->PageControl1()->setCurrentIndex(11);
        FormModel &m = e->Modelo();
        auto *campo = qobject_cast<QLineEdit *>(e->Control("Ecapsus1"));
        campo->setFocus();
        QTRY_VERIFY(campo->hasFocus());
        QTest::keyClicks(campo, "1000,4");
        QCOMPARE(m.Texto("Ecapsus1"), QStringLiteral("1000,4"));
        const QString anyo = m.Texto("E3aano1");
        auto *arriba = e->Control("UpDown1")->findChild<QToolButton *>(QStringLiteral("arriba"));
        auto *abajo = e->Control("UpDown1")->findChild<QToolButton *>(QStringLiteral("abajo"));
        QTest::mouseClick(abajo, Qt::LeftButton);
        QVERIFY(m.Texto("E3aano1") != anyo);
        QTest::mouseClick(arriba, Qt::LeftButton);
        QCOMPARE(m.Texto("E3aano1"), anyo);
        // The year came back with the amount its exit rule checked, and the year box holds the focus.
        QCOMPARE(m.Texto("Ecapsus1"), QStringLiteral("1000"));
        QTRY_VERIFY(e->Control("PBEdit1")->hasFocus());
    }

    // Tabbing between fields: the new one takes the focus colour and the old one gets the
    // editable colour back; going to a table restores it too.
    void coloresDeFoco()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        QApplication::setActiveWindow(e.get());
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        e->PageControl1()->setCurrentIndex(1);
        FormModel &m = e->Modelo();
        e->Control("Eanombre")->setFocus();
        QTRY_COMPARE(m.Color("Eanombre"), kColorFoco);
        e->Control("Eanif")->setFocus();
        QTRY_COMPARE(m.Color("Eanif"), kColorFoco);
        QCOMPARE(m.Color("Eanombre"), kColorEditable);
        e->Control("Sgrupos1")->setFocus();
        QTRY_COMPARE(m.Color("Eanif"), kColorEditable);
        e->Control("Eapais")->setFocus();
        QTRY_COMPARE(m.Color("Eapais"), kColorFoco);
        // The widget shows the colour of its field.
        QCOMPARE(e->Control("Eapais")->palette().color(QPalette::Base), QColor(0xD7, 0xD7, 0xFF));
        QCOMPARE(e->Control("Eanif")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x90));
        // A disabled field that had the focus keeps the disabled colour it was given.
        e->DeshabilitarControl("Eapais");
        e->Control("Eatelf")->setFocus();
        QTRY_COMPARE(m.Color("Eatelf"), kColorFoco);
        QCOMPARE(m.Color("Eapais"), kColorDeshabilitado);
    }

    // Closing asks before writing a changed application, once; an unchanged one closes quietly.
    void cierre_data()
    {
        QTest::addColumn<bool>("cambiar");
        QTest::addColumn<bool>("guardadoLegible");
        QTest::addColumn<bool>("noGuardar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<int>("escrituras");
        QTest::newRow("sin cambios") << false << true << false << true << 0 << 0;
        QTest::newRow("cambiada, sí") << true << true << false << true << 1 << 1;
        QTest::newRow("cambiada, no") << true << true << false << false << 1 << 0;
        // Unchanged since it was opened: nothing to write, whatever happened to the file meanwhile.
        QTest::newRow("fichero ilegible") << false << false << false << true << 0 << 0;
        QTest::newRow("tras el envío") << true << true << true << true << 0 << 0;
    }
    void cierre()
    {
        QFETCH(bool, cambiar);
        QFETCH(bool, guardadoLegible);
        QFETCH(bool, noGuardar);
        QFETCH(bool, respuesta);
        QFETCH(int, preguntas);
        QFETCH(int, escrituras);
        ArchivoMemoria archivo;
        archivo.estado->guardado = QByteArray("x");
        // The stored text is what a freshly opened form holds: the editor compares with what it loaded.
        archivo.estado->guardado
            = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo))->Modelo().FotoValores();
        auto e = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo));
        if (!guardadoLegible)
            archivo.estado->guardado.reset();
        if (cambiar)
            e->Modelo().EstablecerTexto("Enombre", "OTRA");
        e->DescartarAlCerrar(noGuardar);
        m_usuario.respuesta = respuesta;
        QVERIFY(e->close());
        QCOMPARE(m_usuario.preguntas.size(), preguntas);
        if (preguntas)
            QCOMPARE(m_usuario.preguntas[0], QStringLiteral("¿Desea guardar los datos?"));
        QCOMPARE(archivo.estado->escrituras, escrituras);
        QVERIFY(!e->PreguntaAlGuardar());
    }

    // The save command writes a changed application without asking.
    void guardarSinPreguntar()
    {
        ArchivoMemoria archivo;
        archivo.estado->guardado = QByteArray("x");
        auto e = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo));
        e->TBGuardarClick();
        QCOMPARE(archivo.estado->escrituras, 1);
        e->TBGuardarClick();
        QCOMPARE(archivo.estado->escrituras, 1);
        QVERIFY(m_usuario.preguntas.isEmpty());
    }

    // A save that fails is told and the editor stays open with its data.
    void cierreConEscrituraFallida()
    {
        ArchivoMemoria archivo;
        archivo.estado->guardado = QByteArray("x");
        archivo.estado->fallaEscritura = true;
        auto e = EditorAbierto("O", &m_usuario, std::make_unique<ArchivoMemoria>(archivo));
        e->Modelo().EstablecerTexto("Enombre", "DATOS");
        e->DescartarAlCerrar(false);
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int tipo) {
            cajas << QString::number(tipo) + ":" + t;
            return kRespuestaAceptar;
        });
        QVERIFY(!e->close());
        QCOMPARE(cajas.size(), 1);
        QVERIFY2(cajas[0].startsWith("2:") && cajas[0].contains("Disco lleno."), qPrintable(cajas[0]));
        QCOMPARE(e->Modelo().Texto("Enombre"), QStringLiteral("DATOS"));
        // Asked again on the next try, and No closes it.
        m_usuario.respuesta = false;
        QVERIFY(e->close());
        QCOMPARE(m_usuario.preguntas.size(), 2);
    }

    void botonCalendario_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("campo");
        QTest::newRow("BEfechaini") << "BEfechaini"
                                    << "Efechaini";
        QTest::newRow("Befecha") << "Befecha"
                                 << "Efecha";
        QTest::newRow("BEfechains") << "BEfechains"
                                    << "Efechains";
    }
    void botonCalendario()
    {
        QFETCH(QString, boton);
        QFETCH(QString, campo);
        auto e = EditorAbierto("O", &m_usuario);
        QString servido;
        ServiciosEditor s;
        s.calendario = [&](TFPrincipal &, const QString &c) { servido = c; };
        e->EstablecerServicios(s);
        e->PageControl1()->setCurrentIndex(e->Modelo().Campo(boton).definicion->pagina);
        QTest::mouseClick(qobject_cast<QPushButton *>(e->Control(boton)), Qt::LeftButton);
        QCOMPARE(servido, campo);
        // The name is looked up ignoring case.
        e->BCalendarioClick("BEFART20");
        QCOMPARE(servido, QStringLiteral("Efart20"));
    }

    void botonesInformacion_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("visor");
        QTest::addColumn<QString>("doc1");
        QTest::addColumn<QString>("doc2");
        QTest::newRow("obras") << "O"
                               << "/usr/bin/visor"
                               << "docs/Grupos y subgrupos OBRAS.pdf"
                               << "docs/INFORMACIÓN GENERAL SOBRE LOS CERTIFICADOS DE OBRA.pdf";
        QTest::newRow("servicios") << "S"
                                   << "/usr/bin/visor"
                                   << "docs/Grupos y subgrupos de Servicios.pdf"
                                   << "docs/INFORMACION_SERVICIOS.pdf";
        QTest::newRow("sin visor") << "O"
                                   << ""
                                   << ""
                                   << "";
    }
    void botonesInformacion()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, visor);
        QFETCH(QString, doc1);
        QFETCH(QString, doc2);
        auto e = EditorAbierto(tipo, &m_usuario);
        QStringList abiertos;
        ServiciosEditor s;
        s.rutaVisor = [&] { return visor; };
        s.abrirDocumento = [&](const QString &r) {
            abiertos << r;
            return true;
        };
        e->EstablecerServicios(s);
        e->AbrirInformacionGrupos();
        e->AbrirInformacionCertificados();
        QStringList esperados;
        if (!doc1.isEmpty())
            esperados << CarpetaInstalacion() + doc1 << CarpetaInstalacion() + doc2;
        QCOMPARE(abiertos, esperados);
    }

    // Activation: with no group requested, the selected cell of the other group grids takes
    // the even-row colour; once a group is there they keep the selection colour.
    void activacion()
    {
        auto e = EditorAbierto("O", &m_usuario);
        const QColor filaPar(0xEE, 0xF9, 0xDD), seleccion(0xD7, 0xD7, 0xFF);
        QCOMPARE(e->Control("Sgrupos3")->palette().color(QPalette::Highlight), seleccion);
        e->AtenuarCeldasGrupos();
        for (const char *n : {"Sgrupos2", "Sgrupos6"})
            QCOMPARE(e->Control(n)->palette().color(QPalette::Highlight), filaPar);
        QCOMPARE(e->Control("Sgrupos1")->palette().color(QPalette::Highlight), seleccion);
        auto f = EditorAbierto("O", &m_usuario);
        f->Modelo().EstablecerCelda("Sgrupos1", 0, 0, "C");
        f->AtenuarCeldasGrupos();
        QCOMPARE(f->Control("Sgrupos2")->palette().color(QPalette::Highlight), seleccion);
    }
};

QTEST_MAIN(PruebaTFPrincipal)
#include "test_tfprincipal.moc"

/*
 * Builds and runs the form editor window: one scrolling, fixed-size sheet per page under a tab
 * control, with controls created from the page layouts and values kept in the model that the
 * rules, the tables and the file handling also work on. Opening loads a file or recovered text
 * into the model while the rules are marked as loading, then decrypts the page pictures and places
 * the reference-year controls. A page change runs the old page's exit rules, moves the year
 * controls onto the new sheet and keeps only the shown page's picture decoded. Saving goes through
 * the last seen text, the lock and the recovery copy, and closing saves first.
 */
#include "TFPrincipal.h"
#include "BotonesAnexo.h"
#include "ComandosTablas.h"
#include "PestanasPaginas.h"
#include "TFcalendario.h"
#include "TeclasEditor.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "draft/GenerarPDF.h"
#include "draft/Imprime.h"
#include "formulario/AccesoSolicitud.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/Habilitacion.h"
#include "formulario/ImportarSolicitudIni.h"
#include "formulario/PresentacionAnyos.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Fechas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The standard eight-byte PNG signature; a decrypted page picture that doesn't start with it is
// rejected before Qt tries to decode it.
const QByteArray kFirmaPng("\x89PNG\r\n\x1a\n", 8);

// Fixed places of the reference-year controls on every page.
struct LugarAnyo {
    const char *nombre;
    QRect rect;
};
// Used by ColocarControlesAnyo on every page change, and written into the model once by Construir;
// Label5 and CheckBox1 stay hidden except on pages EsPaginaConAnyos accepts.
const LugarAnyo kLugaresAnyo[] = {
    {"Label4", QRect(545, 20, 92, 18)},  {"PBEdit1", QRect(638, 18, 120, 21)},  {"UpDown1", QRect(758, 18, 17, 21)},
    {"Label5", QRect(545, 40, 128, 18)}, {"CheckBox1", QRect(675, 40, 18, 18)},
};

// Layouts read once per file version: every editor places its controls from them.
const DisposicionPagina &Disposicion(const QString &ruta)
{
    struct Entrada {
        QDateTime fecha;
        DisposicionPagina disposicion;
    };
    // Shared by every editor in the process and never emptied; a file is read again only when its
    // modification time differs from the stored one. Example: two editors opening with an
    // unchanged layout file read it once; after the file is replaced, the next editor sees a new
    // time and rereads it.
    static QHash<QString, Entrada> cache;
    const QDateTime fecha = QFileInfo(ruta).lastModified();
    auto it = cache.find(ruta);
    if (it == cache.end() || it->fecha != fecha)
        it = cache.insert(ruta, {fecha, LeerDisposicion(LeerArchivo(ruta), QStringLiteral("O"), ruta)});
    return it->disposicion;
}

// The layouts go with the program: those of its installation data.
QString CarpetaDisposiciones() { return CarpetaInstalacion() + QStringLiteral("paginas"); }

// Pages on which a page change shows Label5 and CheckBox1; on every other page the pair stays
// hidden.
bool EsPaginaConAnyos(int pagina) { return pagina == 11 || pagina == 16 || pagina == 17 || pagina == 19; }

} // namespace

// The rules reach the interface, the interactive flag and the current page through callbacks, so
// they see the values at the moment they ask; the page callback answers 0 while m_paginas is still
// null, before Construir has made the tabs.
TFPrincipal::TFPrincipal(QWidget *parent, const QDate &hoy)
    : QWidget(parent), m_controles(std::make_unique<ControlesEditor>(m_modelo)),
      m_reglas(std::make_unique<ReglasFormulario>(
          m_modelo, [this]() -> InterfazUsuario & { return Interfaz(); }, [this] { return m_interactivo; },
          [this] { return m_paginas ? m_paginas->currentIndex() : 0; }, hoy)),
      m_archivo(std::make_unique<ArchivoSolicitudPol>(m_reglas.get())), m_hoy(hoy)
{
    // Construir must come first: PresentarPorPrimeraVez writes year values into the model, selects
    // page 0 and scrolls page 0's area, all of which need the pages built.
    Construir();
    PresentarPorPrimeraVez();
}

TFPrincipal::~TFPrincipal()
{
    // The focus handler goes with this object; the row editors and the controls go before the
    // model they work on.
    disconnect(qApp, nullptr, this, nullptr);
    // The lock's path leaves the refresh set before the lock itself is released, the same order
    // TomarBloqueo keeps.
    if (m_bloqueo)
        Refrescos().Quitar(m_bloqueo->Ruta());
    m_bloqueo.reset(); // released on every way out
    m_tablas.reset();
    // Deleting the pages destroys every control they hold while the model and the rules still
    // exist; the pointer is cleared so the rules' page callback, which tests it, answers 0 from
    // here on.
    delete m_paginas;
    m_paginas = nullptr;
}

void TFPrincipal::Construir()
{
    setObjectName(QStringLiteral("TFPrincipal"));
    setWindowTitle(QStringLiteral("Formulario"));
    // Closing only hides the window; destroying the editor is left to whoever owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The controls report button presses, field exits and list choices back here; exits and
    // choices go straight to the form rules.
    m_controles->alPulsar = [this](const QString &boton) { PulsarBoton(boton); };
    m_controles->alSalir = [this](const QString &campo) { m_reglas->Salida(campo); };
    m_controles->alElegir = [this](const QString &campo) { m_reglas->Eleccion(campo); };

    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    m_paginas = new PestanasPaginas(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->setUsesScrollButtons(true);
    caja->addWidget(m_paginas);

    const QString carpeta = CarpetaDisposiciones();
    // ConstruirPagina takes each new tab's position to be its page index, so kPaginas must be
    // walked in index order.
    for (const DefinicionPagina &p : kPaginas)
        ConstruirPagina(p.indice, carpeta);

    // The reference-year controls start on page 0.
    for (const LugarAnyo &l : kLugaresAnyo) {
        const QString nombre = QString::fromLatin1(l.nombre);
        m_modelo.EstablecerGeometria(nombre, l.rect);
        // Every year control starts as a child of page 0's sheet; ColocarControlesAnyo and
        // CambiarImagen later move them to the page shown.
        m_controles->Crear(nombre, m_contenidos[0]);
    }
    // The checkbox pair starts hidden; only a change onto a page that EsPaginaConAnyos accepts
    // shows it.
    m_modelo.EstablecerVisible(QStringLiteral("Label5"), false);
    m_modelo.EstablecerVisible(QStringLiteral("CheckBox1"), false);

    ValoresConstruidosAnyos(m_modelo);

    m_tablas = std::make_unique<ComandosTablas>(*this);
    // When the rules change the last year, the materials table is updated through EjecutarComando,
    // like the other user commands.
    m_reglas->Anyos().actualizarTablaAlquiler
        = [this](int ultimo) { EjecutarComando([&] { m_tablas->Materiales().ActualizarTablaMaterial(ultimo); }); };

    connect(m_paginas, &QTabWidget::currentChanged, this, &TFPrincipal::CambioDePagina);
    // Connected to the application rather than to this window, so every focus change arrives and
    // CambioDeFoco filters out those outside the editor.
    connect(qApp, &QApplication::focusChanged, this, &TFPrincipal::CambioDeFoco);
    // Once the application is open, a change of what its file keeps is an unsaved change.
    connect(&m_modelo, &FormModel::Cambio, this, [this](const QString &, Aspecto aspecto) {
        // A change marks the form only once a file is open (the recovery copy exists), the editor
        // is interactive and the rules are not loading, so filling the model while building or
        // opening never sets the asterisk.
        if (!m_autoguardado || !m_interactivo || Cargando())
            return;
        switch (aspecto) {
        case Aspecto::Texto:
        case Aspecto::Marcado:
        case Aspecto::Indice:
        case Aspecto::Celdas:
        // Only these aspects mark the form; any other aspect of a field changes without marking
        // it.
        case Aspecto::Posicion: MarcarModificada(true); break;
        default: break;
        }
    });
    new TeclasEditor(*this); // names, reading order and page keys; a child of this window
}

void TFPrincipal::MarcarModificada(bool si)
{
    m_modificada = si;
    QString titulo = windowTitle();
    // Any leading asterisk is removed first, so calls never stack it: a title marked twice gets
    // one asterisk, and unmarking gives the plain title back.
    if (titulo.startsWith(QLatin1Char('*')))
        titulo.remove(0, 1);
    setWindowTitle(si ? QStringLiteral("*") + titulo : titulo);
}

void TFPrincipal::ConstruirPagina(int indice, const QString &carpeta)
{
    // indice must be a valid position in kPaginas and in the per-page arrays; nothing checks it
    // here.
    const DefinicionPagina &p = kPaginas[static_cast<size_t>(indice)];
    auto *hoja = new QWidget;
    hoja->setObjectName(QString::fromLatin1(p.hoja));
    auto *caja = new QVBoxLayout(hoja);
    caja->setContentsMargins(0, 0, 0, 0);
    auto *desplazable = new QScrollArea(hoja);
    desplazable->setObjectName(QStringLiteral("ScrollBox%1").arg(indice));
    // The sheet is not resized with the window, so a sheet larger than the view scrolls instead of
    // squeezing the placed controls.
    desplazable->setWidgetResizable(false);
    desplazable->setBackgroundRole(QPalette::Dark);
    caja->addWidget(desplazable);
    auto *contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("Contenido%1").arg(indice));
    contenido->setAutoFillBackground(true);
    QPalette blanco = contenido->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    contenido->setPalette(blanco);
    // The page picture sits at the sheet's origin and is lowered under the controls; it holds a
    // pixmap only while CambiarImagen shows its page.
    auto *imagen = new QLabel(contenido);
    imagen->setObjectName(QStringLiteral("Image%1").arg(indice));
    imagen->move(0, 0);
    m_cajas[static_cast<size_t>(indice)] = desplazable;
    m_contenidos[static_cast<size_t>(indice)] = contenido;
    m_imagenes[static_cast<size_t>(indice)] = imagen;

    // Pages whose imagen is 0 read no layout, keep the default size and get no fields of their
    // own.
    QSize tamano(kAnchoPagina, kAltoPagina);
    if (p.imagen != 0) {
        const DisposicionPagina &d = Disposicion(RutaDisposicion(carpeta, p.imagen));
        tamano = d.tamano;
        for (const ColocacionCampo &c : d.campos) {
            // The rectangle goes into the model first, as for the year controls in Construir, then
            // the control is made on this sheet.
            m_modelo.EstablecerGeometria(c.nombre, c.rect);
            m_controles->Crear(c.nombre, contenido);
        }
        if (!d.inserto.isEmpty()) {
            // The insert panel keeps its label in m_inserto and its rectangle under kPanelInserto;
            // CargarImagenes later gives the label its picture.
            m_inserto = new QLabel(contenido);
            m_inserto->setObjectName(QStringLiteral("Image%1_1").arg(indice));
            m_inserto->setGeometry(d.inserto);
            m_inserto->lower();
            m_modelo.EstablecerGeometria(QString::fromLatin1(kPanelInserto), d.inserto);
        }
    }
    imagen->resize(tamano);
    imagen->lower();
    contenido->setFixedSize(tamano);
    desplazable->setWidget(contenido);
    // Hidden pages still get a tab, so tab positions stay equal to page indices and setTabVisible
    // can take indice.
    m_paginas->addTab(hoja, QString::fromUtf8(p.pestana));
    m_paginas->setTabVisible(indice, !p.oculta);
}

void TFPrincipal::PresentarPorPrimeraVez()
{
    // The years are kept because Abrir uses their reference year for UpDown1 whenever the loaded
    // data set nothing.
    const AnyosPresentacion anyos = PresentarAnyos(m_modelo, *m_reglas, m_hoy);
    m_anyos = anyos;
    m_paginas->setCurrentIndex(0);
    m_cajas[0]->verticalScrollBar()->setValue(0);
}

bool TFPrincipal::ImagenCargada(int pagina) const
{
    const QLabel *l = m_imagenes[static_cast<size_t>(pagina)];
    // Only the page CambiarImagen last showed holds a pixmap, so this is true for at most one
    // page, and for none before CargarImagenes runs.
    return l && !l->pixmap().isNull();
}

bool TFPrincipal::AbrirSolicitud(const QString &fichero) { return Abrir(fichero, nullptr); }

bool TFPrincipal::RecuperarSolicitud(const QString &fichero, const QByteArray &texto) { return Abrir(fichero, &texto); }

void TFPrincipal::TomarBloqueo(std::unique_ptr<Bloqueo> bloqueo)
{
    // The old path leaves the refresh set before the new one enters; passing nullptr just releases
    // the current lock, as closeEvent does.
    if (m_bloqueo)
        Refrescos().Quitar(m_bloqueo->Ruta());
    m_bloqueo = std::move(bloqueo);
    if (m_bloqueo)
        Refrescos().Anadir(m_bloqueo->Ruta()); // kept fresh off this thread
}

void TFPrincipal::PonerSoloLectura()
{
    m_soloLectura = true;
    setWindowTitle(windowTitle() + QStringLiteral(" ") + QString::fromUtf8(kTituloSoloLectura));
    // Only these input types are disabled; buttons and every other kind of field stay enabled.
    for (const EstadoCampo &c : m_modelo.Campos()) {
        switch (c.definicion->tipo) {
        case TipoCampo::Edicion:
        case TipoCampo::Memo:
        case TipoCampo::Casilla:
        case TipoCampo::Lista:
        case TipoCampo::Radio:
        case TipoCampo::Tabla:
        case TipoCampo::Contador:
            if (QWidget *w = Control(c.definicion->nombre))
                w->setEnabled(false);
            break;
        default: break;
        }
    }
}

// Moves the editor onto the name a save has just written. A lock the new file won't give, or one
// that raises, leaves the editor without a lock rather than failing the save.
void TFPrincipal::CambiarFichero(const QString &nuevo)
{
    auto bloqueo = std::make_unique<Bloqueo>(RutaBloqueoSolicitud(nuevo));
    try {
        if (bloqueo->Tomar().resultado != Bloqueo::Resultado::Tomado)
            bloqueo.reset(); // somebody opened the new file at once: this editor sends nothing
    } catch (const ErrorVelmoran &) {
        bloqueo.reset();
    }
    if (m_autoguardado)
        m_autoguardado->Guardado(m_visto); // the old file's copy goes
    // The title still holds the old name, so this must run before m_fichero changes.
    setWindowTitle(windowTitle().replace(QFileInfo(m_fichero).fileName(), QFileInfo(nuevo).fileName()));
    m_fichero = nuevo;
    TomarBloqueo(std::move(bloqueo));
    // Called from GuardarSolicitud, m_visto already holds the text just written, so the new
    // recovery copy starts from it.
    m_autoguardado = std::make_unique<Autoguardado>(
        m_modelo, [this]() -> ArchivoSolicitud & { return *m_archivo; }, m_fichero, m_visto);
}

bool TFPrincipal::Abrir(const QString &fichero, const QByteArray *recuperado)
{
    // The file is taken only on the first open: with a lock already held, or the editor already
    // read-only, this step is skipped. An accepted access may still be read-only, and that decides
    // m_soloLectura.
    if (!m_bloqueo && !m_soloLectura) {
        try {
            std::optional<AccesoSolicitud> acceso = AccederSolicitud(fichero);
            if (!acceso) {
                m_ultimoError = QStringLiteral("No se ha abierto: la solicitud la tiene abierta otra persona.");
                return false;
            }
            m_soloLectura = acceso->soloLectura();
            TomarBloqueo(std::move(acceso->bloqueo));
        } catch (const ErrorVelmoran &e) {
            m_ultimoError = e.mensaje();
            return false;
        }
    }
    // Recovered values can't be written over a file someone else holds, so recovery onto a
    // read-only open is refused before anything loads.
    if (recuperado && m_soloLectura) {
        m_ultimoError = QStringLiteral("Otra persona tiene abierta la solicitud: sus datos no se pueden recuperar "
                                       "sobre ella hasta que la cierre.");
        return false;
    }
    m_fichero = fichero;
    // The file name appended here is what CambiarFichero later replaces and what
    // ImportarSolicitudIni looks for.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + QFileInfo(fichero).fileName());
    // While not interactive, model changes don't mark the form; it turns interactive only after a
    // load that raised nothing.
    m_interactivo = false;
    m_ultimoError.clear();
    try {
        m_reglas->FijarCargando(true);
        QByteArray base; // what the file holds, the recovery copy's reference
        bool lleno = false;
        QByteArray visto;
        // With recovered text, the model is filled from it, m_visto gets what the file holds now
        // so a save can detect a later write, and base stays empty when the file is missing or
        // unreadable.
        if (recuperado) {
            if (QFileInfo::exists(fichero)) {
                // An unreadable file is replaced by the recovered values when saved, as the
                // recovery's question said, as long as nobody writes it meanwhile.
                visto = TextoVistoDe(*m_archivo, fichero);
                try {
                    base = m_archivo->Leer(fichero);
                } catch (const ErrorVelmoran &) {
                    base.clear();
                }
            }
            lleno = m_archivo->Llenar(m_modelo, *recuperado);
        } else {
            // A plain open reads the file into the model and into base, and the text seen equals
            // the file's.
            lleno = AbrirEnModelo(*m_archivo, m_modelo, fichero, &base);
            visto = base;
        }
        // The loading flag drops before the steps below; they still don't mark the form, because
        // m_interactivo stays false until the load ends.
        m_reglas->FijarCargando(false);
        m_visto = visto;
        m_autoguardado = std::make_unique<Autoguardado>(
            m_modelo, [this]() -> ArchivoSolicitud & { return *m_archivo; }, fichero, base);
        // When the loaded data set nothing, the counter takes the reference year computed at
        // start.
        if (!lleno)
            m_modelo.EstablecerPosicion(QStringLiteral("UpDown1"), m_anyos.referencia);
        // Services forms move, hide and widen their fields before the pictures and year controls
        // are placed.
        if (TipoSolicitud() == QLatin1String("S"))
            AplicarDisposicionServicios();
        CargarImagenes();
        ColocarControlesAnyo(0, false);
        ComprobarCertificados();
        EjecutarComando([this] { m_tablas->TrasCarga(); });
        if (recuperado)
            m_autoguardado->GuardarAhora(); // this editor's own copy, before the recovered one goes
    } catch (const ErrorVelmoran &e) {
        // The failure path drops the loading flag too, since the exception skipped the line that
        // does it; m_interactivo stays false.
        m_reglas->FijarCargando(false);
        m_ultimoError = e.mensaje();
        return false;
    }
    m_interactivo = true;
    MarcarModificada(recuperado != nullptr); // recovered values are not in the file yet
    if (m_soloLectura)
        PonerSoloLectura();
    return true;
}

bool TFPrincipal::ImportarSolicitudIni(const QString &origen)
{
    const QString sufijo = QStringLiteral(" - ") + QFileInfo(m_fichero).fileName();
    if (!windowTitle().endsWith(sufijo)) // opening the new copy may have named it already
        setWindowTitle(windowTitle() + sufijo);
    m_ultimoError.clear();
    // The import switches the interactive flag itself through the callback it is given.
    try {
        ::ImportarSolicitudIni(origen, m_modelo, *m_reglas, [this](bool interactivo) { m_interactivo = interactivo; });
    } catch (const ErrorVelmoran &e) {
        m_ultimoError = e.mensaje();
        return false;
    }
    MarcarModificada(true); // the imported values are not in the new copy's file yet
    return true;
}

void TFPrincipal::AplicarDisposicionServicios()
{
    // Each listed field is either hidden or moved; a field with no rectangle in the model stays as
    // it is, so Mover never gets an empty rectangle.
    for (const MovimientoServicios &m : MovimientosServicios()) {
        const QString nombre = QString::fromLatin1(m.campo);
        if (m.ocultar)
            m_modelo.EstablecerVisible(nombre, false);
        else if (!m_modelo.Geometria(nombre).isEmpty())
            m_modelo.EstablecerGeometria(nombre, Mover(m_modelo.Geometria(nombre), m));
    }
    for (const AnchoServicios &a : AnchosServicios()) {
        const QString tabla = QString::fromLatin1(a.tabla);
        // Each width is computed from the widths the table holds at that moment.
        m_modelo.EstablecerAncho(tabla, a.columna, AnchoColumnaServicios(a, m_modelo.Campo(tabla).anchos));
    }
}

void TFPrincipal::CargarImagenes()
{
    // Every picture comes from the installation folder of the form's type, is decrypted and
    // checked for the PNG signature; one bad file raises and stops the whole load.
    const QString carpeta = CarpetaInstalacion() + CarpetaImagenes(TipoSolicitud());
    TCrypto crypto;
    auto Descifrar = [&](const QString &nombre) {
        const QString ruta = carpeta + nombre + QStringLiteral(".bd");
        const QByteArray png = crypto.Descifrar(LeerArchivo(ruta));
        if (!png.startsWith(kFirmaPng))
            throw ErrorVelmoran(QStringLiteral("La imagen de página %1 no es válida.").arg(ruta));
        return png;
    };
    // On a screen scaled above 100 % the pictures drawn at twice the pixels, when installed.
    const bool dobles = devicePixelRatioF() > 1.0 && QFileInfo::exists(carpeta + QStringLiteral("1@2x.bd"));
    // Picture 1's @2x file stands for the whole set: when it exists, every page and the insert are
    // read in the @2x variant.
    const QString sufijo = dobles ? QStringLiteral("@2x") : QString();
    // Pictures are gathered by page through PaginaDeImagen; pages no picture maps to keep an empty
    // entry and show nothing. m_png is replaced only after all have passed, so a failure leaves
    // the earlier pictures in place.
    std::array<QByteArray, kNumeroPaginas> nuevas{};
    for (const int n : kOrdenImagenes)
        nuevas[static_cast<size_t>(PaginaDeImagen(n))] = Descifrar(QString::number(n) + sufijo);
    QPixmap inserto;
    if (!inserto.loadFromData(Descifrar(QString::fromLatin1(kImagenInserto) + sufijo), "PNG"))
        throw ErrorVelmoran(QStringLiteral("La imagen de la página 4 no es válida."));
    if (dobles)
        inserto.setDevicePixelRatio(2.0);
    m_png = nuevas;
    if (m_inserto)
        m_inserto->setPixmap(inserto);
    for (QLabel *l : m_imagenes)
        if (l)
            l->clear();
    // Every label is cleared and the shown page forgotten, so CambiarImagen(0) decodes page 0
    // again from the new data even if it was already shown.
    m_paginaImagen = -1;
    CambiarImagen(0);
}

void TFPrincipal::CambiarImagen(int pagina)
{
    if (pagina < 0 || pagina >= kNumeroPaginas)
        return;
    // These three controls follow the shown page even when its picture stays; Label5 and CheckBox1
    // move only in ColocarControlesAnyo.
    for (const char *nombre : {"PBEdit1", "UpDown1", "Label4"}) {
        QWidget *w = Control(QString::fromLatin1(nombre));
        if (w && w->parentWidget() != m_contenidos[static_cast<size_t>(pagina)]) {
            w->setParent(m_contenidos[static_cast<size_t>(pagina)]);
            w->setGeometry(m_modelo.Geometria(QString::fromLatin1(nombre)));
            w->setVisible(m_modelo.Visible(QString::fromLatin1(nombre)));
        }
    }
    // The picture of the page already shown is kept.
    if (pagina == m_paginaImagen)
        return;
    QPixmap imagen;
    const QByteArray &png = m_png[static_cast<size_t>(pagina)];
    if (!png.isEmpty())
        imagen.loadFromData(png, "PNG");
    const QSize tamano = m_contenidos[static_cast<size_t>(pagina)]->size();
    // A picture at least twice the sheet's width counts as double density: a 1588-pixel picture on
    // a 794-pixel sheet gets ratio 2 and exactly fills the sheet. A null picture, or a sheet of
    // zero width, keeps ratio 1.
    if (!imagen.isNull() && tamano.width() > 0 && imagen.width() >= 2 * tamano.width())
        imagen.setDevicePixelRatio(2.0); // drawn at twice the pixels: shown at the page's size
    m_imagenes[static_cast<size_t>(pagina)]->setPixmap(imagen);
    // The previous page's label is cleared once the new one is set, so only the shown page keeps a
    // decoded picture.
    if (m_paginaImagen >= 0)
        m_imagenes[static_cast<size_t>(m_paginaImagen)]->clear();
    m_paginaImagen = pagina;
}

void TFPrincipal::ColocarControlesAnyo(int pagina, bool conCasilla)
{
    // With the checkbox, the pair is hidden and unticked first, so a tick never carries over to
    // another page; at load conCasilla is false and the tick read from the file stays.
    if (conCasilla) {
        m_modelo.EstablecerVisible(QStringLiteral("Label5"), false);
        m_modelo.EstablecerVisible(QStringLiteral("CheckBox1"), false);
        m_modelo.EstablecerMarcado(QStringLiteral("CheckBox1"), false);
    }
    for (const LugarAnyo &l : kLugaresAnyo) {
        const QString nombre = QString::fromLatin1(l.nombre);
        QWidget *w = Control(nombre);
        if (!w)
            continue;
        // Each control moves to the page's sheet at its fixed place and is raised so the page
        // picture never covers it.
        w->setParent(m_contenidos[static_cast<size_t>(pagina)]);
        m_modelo.EstablecerGeometria(nombre, l.rect);
        w->setGeometry(l.rect);
        w->setVisible(m_modelo.Visible(nombre));
        w->raise();
    }
    // Only pages accepted by EsPaginaConAnyos end with the pair visible in the model.
    if (conCasilla && EsPaginaConAnyos(pagina)) {
        m_modelo.EstablecerVisible(QStringLiteral("Label5"), true);
        m_modelo.EstablecerVisible(QStringLiteral("CheckBox1"), true);
    }
}

void TFPrincipal::CambioDePagina(int indice)
{
    if (indice < 0 || indice >= kNumeroPaginas)
        return;
    // The new page opens at its top-left corner.
    QScrollArea *caja = m_cajas[static_cast<size_t>(indice)];
    caja->horizontalScrollBar()->setValue(0);
    caja->verticalScrollBar()->setValue(0);
    // The old page's exit rules and row editors are handled before m_paginaActual changes, since
    // both calls take the page being left.
    m_reglas->SalirPagina(m_paginaActual);
    m_tablas->CerrarEditoresDePagina(m_paginaActual);
    m_paginaActual = indice;
    CambiarImagen(indice);
    ColocarControlesAnyo(indice, true);
    // PBEdit1 shows the page's last year field, or the one before it when that is empty; on page
    // 17 an empty E6aano5 makes it show E6aano4's text, and pages other than 16, 17 and 19 use the
    // E3aano fields.
    auto Anyo = [this](const char *ultimo, const char *penultimo) {
        const QString a = m_modelo.Texto(QString::fromLatin1(ultimo));
        return a.isEmpty() ? m_modelo.Texto(QString::fromLatin1(penultimo)) : a;
    };
    QString anyo;
    if (indice == 16)
        anyo = Anyo("E5bano5", "E5bano4");
    else if (indice == 17)
        anyo = Anyo("E6aano5", "E6aano4");
    else if (indice == 19)
        anyo = Anyo("E6bano5", "E6bano4");
    else
        anyo = Anyo("E3aano3", "E3aano2");
    m_modelo.EstablecerTexto(QStringLiteral("PBEdit1"), anyo);
}

void TFPrincipal::ComprobarCertificados()
{
    struct Certificado {
        const char *campo, *mensaje;
    };
    const Certificado kCertificados[] = {
        {"efaeat", "El certificado de la AEAT indicado en la página 3 está caducado."},
        {"efss", "El certificado de la Seguridad Social indicado en la página 3 está caducado."},
        {"Efconshda", "El certificado de la Varenta indicado en la página 3 está caducado."},
    };
    // A certificate dated more than six months before today is cleared and reported; exactly six
    // months still passes, since the test is strict. An empty field or a non-date text is skipped.
    for (const Certificado &c : kCertificados) {
        const QString campo = QString::fromLatin1(c.campo);
        const QString texto = m_modelo.Texto(campo);
        if (texto.isEmpty())
            continue;
        QDate fecha;
        try {
            fecha = TextoAFecha(texto, m_hoy);
        } catch (const ErrorConversion &) {
            continue; // not a date: the field's own rule reports it
        }
        if (m_hoy > fecha.addMonths(6)) {
            m_modelo.EstablecerTexto(campo, QString());
            Interfaz().Informar(QString::fromUtf8(c.mensaje));
        }
    }
}

ResultadoGuardado TFPrincipal::GuardarSolicitud(QByteArray *texto)
{
    if (m_soloLectura)
        throw ErrorVelmoran(QStringLiteral("La solicitud está abierta solo para consultarla: no se puede guardar."));
    // Moving the focus to the tabs takes it off the field being edited before the checks and the
    // write.
    m_paginas->setFocus();
    m_reglas->ComprobarAntesDeGuardar();
    std::function<bool(const QString &)> confirmar;
    // The question is set up only when closeEvent asked for it, and it clears the flag, so one
    // save asks at most once.
    if (m_preguntarAlGuardar)
        confirmar = [this](const QString &pregunta) {
            m_preguntarAlGuardar = false;
            // Yes is the default here, so Enter keeps the user's work.
            return m_interfaz ? m_interfaz->Confirmar(pregunta)
                              : MostrarMensaje(pregunta, kMensajeConfirmacionSi) == kRespuestaSi;
        };
    QString fichero = m_fichero;
    // GuardarSobreLoVisto may write under another name, returned in fichero, and leaves in m_visto
    // the text it wrote.
    const ResultadoGuardado resultado
        = GuardarSobreLoVisto(*m_archivo, m_modelo, fichero, m_visto, confirmar, PreguntarConflicto);
    if (resultado == ResultadoGuardado::Cancelada)
        return resultado; // nothing written: the changes and their recovery copy stay
    // Copied before CambiarFichero, which builds the new recovery copy from m_visto.
    const QByteArray guardado = m_visto;
    if (fichero != m_fichero)
        CambiarFichero(fichero);
    else if (m_autoguardado) {
        // A discarded save drops the recovery copy, leaves the form marked and sends no signal;
        // otherwise the copy learns which text is now on disk.
        if (resultado == ResultadoGuardado::Descartada)
            m_autoguardado->Descartar();
        else
            m_autoguardado->Guardado(guardado);
    }
    if (resultado != ResultadoGuardado::Descartada) {
        MarcarModificada(false);
        emit Guardada(QTime::currentTime());
    }
    // A discarded save leaves texto untouched.
    if (texto && resultado != ResultadoGuardado::Descartada)
        *texto = guardado;
    return resultado;
}

void TFPrincipal::closeEvent(QCloseEvent *evento)
{
    if (GeneracionEnCurso::Activa() || EntradaBloqueadaActiva()) {
        // The converters or the submission are still working on the application.
        evento->ignore();
        MostrarMensaje(QStringLiteral("No se puede cerrar el formulario mientras se genera el PDF o se envía la "
                                      "solicitud. Se podrá cerrar cuando termine."),
                       kMensajeInformacion);
        return;
    }
    // This flag makes GuardarSolicitud confirm before writing; every way out below clears it, so
    // later toolbar saves don't ask.
    m_preguntarAlGuardar = true;
    // A read-only editor, or one told to discard, closes without saving.
    if (!m_descartarAlCerrar && !m_soloLectura) {
        try {
            if (GuardarSolicitud() == ResultadoGuardado::Cancelada) {
                m_preguntarAlGuardar = false; // the user chose to stay with the changes
                evento->ignore();
                return;
            }
        } catch (const ErrorVelmoran &e) {
            // The data stay in the editor: a failed save never closes it.
            m_preguntarAlGuardar = false;
            MostrarMensaje(QStringLiteral("No se han podido guardar los datos de la solicitud.\n") + e.mensaje(),
                           kMensajeError);
            evento->ignore();
            return;
        }
    }
    m_preguntarAlGuardar = false;
    // Row editors are closed only once closing is certain.
    m_tablas->CerrarEditores();
    // Closed: the application is free at once, not only when the window is destroyed later.
    TomarBloqueo(nullptr);
    evento->accept();
}

void TFPrincipal::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Each time the window is shown, the group grids' highlight is toned down while no group has
    // been requested.
    AtenuarCeldasGrupos();
}

void TFPrincipal::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    // Only gaining activation repaints the grids, not losing it.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        AtenuarCeldasGrupos();
}

// With no group requested yet, the other group grids show their selected cell in the colour
// of an even row, so that no cell looks chosen.
void TFPrincipal::AtenuarCeldasGrupos()
{
    // The first grid's first cell decides: once it holds text, the other grids keep their normal
    // highlight.
    if (!m_modelo.Celda(QStringLiteral("Sgrupos1"), 0, 0).isEmpty())
        return;
    // Only grids 2 to 6 change; grid 1 keeps its own highlight.
    for (int i = 2; i <= 6; ++i) {
        QWidget *w = Control(FormModel::Nombre(QStringLiteral("Sgrupos"), i));
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Highlight, ColorQt(kColorFilaPar));
        w->setPalette(p);
    }
}

void TFPrincipal::HabilitarControl(const QString &nombre, bool foco)
{
    ::HabilitarControl(m_modelo, &Interfaz(), nombre, foco);
}

void TFPrincipal::DeshabilitarControl(const QString &nombre) { ::DeshabilitarControl(m_modelo, nombre); }

void TFPrincipal::CambioDeFoco(QWidget *, QWidget *nuevo)
{
    // Focus moving to a widget outside this editor is ignored, so no other window's fields are
    // coloured.
    if (!nuevo || !isAncestorOf(nuevo))
        return;
    const bool esPaginas = nuevo == m_paginas || nuevo == m_paginas->tabBar();
    const QString campo = m_controles->Campo(nuevo);
    // Focus on the tab bar or the tab widget counts as the pages control; any other widget that is
    // no field is ignored.
    QWidget *control = campo.isEmpty() ? (esPaginas ? m_paginas : nullptr) : Control(campo);
    // Focusing the control already remembered changes nothing.
    if (!control || control == m_recordado)
        return;
    const TipoCampo tipo = campo.isEmpty() ? TipoCampo::Panel : m_modelo.Campo(campo).definicion->tipo;
    bool aplicado = false;
    // Input fields get the focus colour; buttons, tables, counters and the pages are remembered
    // without one; any other kind returns below, leaving the previous highlight as it was.
    switch (tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
    case TipoCampo::Casilla:
    case TipoCampo::Radio:
    case TipoCampo::Lista:
        m_modelo.EstablecerColor(campo, kColorFoco);
        aplicado = true;
        break;
    case TipoCampo::Boton: aplicado = true; break;
    default: break;
    }
    if (!aplicado && !esPaginas && tipo != TipoCampo::Tabla && tipo != TipoCampo::Contador)
        return;
    if (m_recordado) {
        const QString anterior = m_controles->Campo(m_recordado);
        if (!anterior.isEmpty()) {
            const EstadoCampo &c = m_modelo.Campo(anterior);
            const TipoCampo t = c.definicion->tipo;
            // The previous field gets the editable colour back: edits and checkboxes only when
            // enabled, so a disabled one keeps its colour; memos, radios and lists always.
            if (((t == TipoCampo::Edicion || t == TipoCampo::Casilla) && c.habilitado) || t == TipoCampo::Memo
                || t == TipoCampo::Radio || t == TipoCampo::Lista)
                m_modelo.EstablecerColor(anterior, kColorEditable);
        }
    }
    m_recordado = control;
}

void TFPrincipal::PulsarBoton(const QString &boton)
{
    // Order matters: a button whose definition names the calendar handler wins over every name
    // check, and the table commands are tried before the annex buttons, which take whatever
    // nothing else claimed.
    const DefinicionCampo *d = BuscarDefinicion(boton);
    if (d && d->manejador == QLatin1String("BCalendarioClick"))
        BCalendarioClick(boton);
    else if (boton == QLatin1String("Bpoblacion"))
        BpoblacionClick();
    else if (boton == QLatin1String("Info1"))
        AbrirInformacionGrupos();
    else if (boton == QLatin1String("info2"))
        AbrirInformacionCertificados();
    else if (m_tablas->Pulsar(boton))
        return;
    else
        PulsarBotonAnexo(boton, m_modelo, this, {{}, m_servicios.abrirDocumento, m_servicios.rutaVisor});
}

void TFPrincipal::BCalendarioClick(const QString &boton)
{
    // The button's name without its first letter names the field, compared in any case and only
    // among edit fields; with several matches the last in the catalogue wins.
    const QString buscado = boton.mid(1);
    QString campo;
    for (const DefinicionCampo &d : CatalogoCampos())
        if (d.nombre.compare(buscado, Qt::CaseInsensitive) == 0 && d.tipo == TipoCampo::Edicion)
            campo = d.nombre;
    if (campo.isEmpty())
        return;
    // A calendar supplied by the services replaces the built-in one.
    if (m_servicios.calendario) {
        m_servicios.calendario(*this, campo);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(Control(campo));
    // A missing or disabled edit gets no calendar.
    if (!edit || !edit->isEnabled())
        return;
    TFcalendario calendario(this, m_hoy);
    // A picked date goes into the model and the field's exit rule runs, as if the user had left
    // the field.
    calendario.MostrarPara(edit, [this, edit, campo] {
        m_modelo.EstablecerTexto(campo, edit->text());
        m_reglas->Salida(campo);
    });
}

void TFPrincipal::BpoblacionClick()
{
    if (m_servicios.poblacion)
        m_servicios.poblacion(*this);
    else
        ElegirPoblacion();
}

void TFPrincipal::AbrirInformacion(const QString &obras, const QString &servicios)
{
    // Without the configuration of paths the desktop's own PDF opener is used.
    if (m_servicios.rutaVisor && m_servicios.rutaVisor().isEmpty())
        return;
    // Forms of type "O" open the first document, every other type the second, both under the
    // installation folder.
    const QString ruta = CarpetaInstalacion() + (TipoSolicitud() == QLatin1String("O") ? obras : servicios);
    if (m_servicios.abrirDocumento)
        m_servicios.abrirDocumento(ruta);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

void TFPrincipal::AbrirInformacionGrupos()
{
    AbrirInformacion(QStringLiteral("docs/Grupos y subgrupos OBRAS.pdf"),
                     QStringLiteral("docs/Grupos y subgrupos de Servicios.pdf"));
}

void TFPrincipal::AbrirInformacionCertificados()
{
    AbrirInformacion(QStringLiteral("docs/INFORMACIÓN GENERAL SOBRE LOS CERTIFICADOS DE OBRA.pdf"),
                     QStringLiteral("docs/INFORMACION_SERVICIOS.pdf"));
}

void TFPrincipal::TBGuardarClick()
{
    // A failed toolbar save is only reported; the form stays as it was, marked if it was.
    try {
        GuardarSolicitud();
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(QStringLiteral("No se han podido guardar los datos de la solicitud.\n") + e.mensaje(),
                       kMensajeError);
    }
}

void TFPrincipal::TBValidarClick()
{
    EjecutarComando([this] { ValidarSolicitudEditor(); });
}
void TFPrincipal::TBborradorClick()
{
    CerrarEditoresFila(); // as the validation does: the draft shows what the tables hold
    const ServiciosImpresion servicios{
        m_servicios.rutaConversor, m_servicios.rutaVisor, m_servicios.mostrarEspera, m_servicios.ocultarEspera, {}, {}};
    // While the blocking entry lives, closeEvent refuses to close the window; it ends as soon as
    // Imprime returns.
    QString pdf;
    {
        const EntradaBloqueada bloqueo(*this); // the document is made from what the form holds now
        pdf = Imprime(m_modelo, m_fichero, ModoImpresion::Borrador, servicios);
    }
    // An empty path means no document was made, so no beep.
    if (!pdf.isEmpty())
        QApplication::beep();
}

void TFPrincipal::Informar(const QString &texto) { MostrarMensaje(texto, kMensajeInformacion); }

bool TFPrincipal::Confirmar(const QString &texto)
{
    // True only for the yes answer; any other answer counts as no.
    return MostrarMensaje(texto, kMensajeConfirmacion) == kRespuestaSi;
}

void TFPrincipal::PedirFoco(const QString &nombre)
{
    QWidget *w = Control(nombre);
    if (!w)
        return;
    // A field on another page switches to that page first; a negative page leaves the tab as it is
    // and scrolls page 0's area.
    const int pagina = m_modelo.Campo(nombre).definicion->pagina;
    if (pagina >= 0 && pagina != m_paginas->currentIndex())
        m_paginas->setCurrentIndex(pagina);
    m_cajas[static_cast<size_t>(std::max(pagina, 0))]->ensureWidgetVisible(w);
    w->setFocus();
    // Asked while the focus is leaving a field (its exit rule refused the value): the focus
    // comes back once the move has ended.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

// Recovery copies: what they hold and how they are stored, how a copy compares with its file,
// and the timers that keep the copy of a form being edited.
#include "../data/solicitudes/RellenoModelo.h"
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Autoguardado.h"
#include "formulario/FormModel.h"
#include "formulario/Recuperacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QtTest>

#include <cerrno>

namespace {

QByteArray TextoObras()
{
    FormModel m;
    relleno::RellenarModelo(m, true);
    return ArchivoSolicitudPol().Generar(m);
}

} // namespace

class PruebaRecuperacion : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    QString Pendiente(const QString &nombre) const { return CarpetaPrograma() + "pendientes/" + nombre; }

private slots:
    void init() { m_raiz = std::make_unique<RaizPrueba>(); }
    void cleanup() { m_raiz.reset(); }

    void copiaCifradaYCompleta()
    {
        // A path with a newline and a percent sign, and a text with every byte value.
        const QString fichero = Pendiente("raro\n%0A nombre.pol");
        QByteArray texto = TextoObras();
        for (int b = 0; b < 256; ++b)
            texto += char(b);
        EscribirRecuperacion({fichero, "abc123", texto, {}, {}});
        const QString ruta = RutaRecuperacion(fichero);
        QVERIFY(ruta.startsWith(CarpetaPrograma() + "recuperacion/"));
        QVERIFY(!LeerTodo(ruta).contains("RIBERA")); // nothing typed is on disk in plain form
        QCOMPARE(Recuperaciones(), QStringList{ruta});

        const CopiaRecuperacion leida = LeerRecuperacion(ruta);
        QCOMPARE(leida.fichero, fichero);
        QCOMPARE(leida.base, QByteArray("abc123"));
        QCOMPARE(leida.texto, texto);
        QVERIFY(leida.fecha.isValid());

        BorrarRecuperacion(ruta);
        QVERIFY(!QFile::exists(ruta));
        BorrarRecuperacion(ruta); // nothing left: not a fault
    }

    void copiaIlegibleSeRechaza()
    {
        const QString ruta = CarpetaPrograma() + "recuperacion/x.bd";
        QVERIFY(EscribirTodo(ruta, QByteArray(40, 'x')));
        try {
            LeerRecuperacion(ruta);
            QFAIL("una copia dañada se ha leído");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains("no se puede leer"), qPrintable(e.mensaje()));
        }
    }

    // How a copy compares with its file as it is now.
    void clasificar_data()
    {
        QTest::addColumn<QString>("fichero"); // what the file holds now: base, copia, otro, nada
        QTest::addColumn<int>("estado");
        QTest::newRow("archivo como lo dejó el editor") << "base" << int(EstadoRecuperacion::Pendiente);
        QTest::newRow("archivo con lo mismo que la copia") << "copia" << int(EstadoRecuperacion::Obsoleta);
        QTest::newRow("archivo cambiado desde entonces") << "otro" << int(EstadoRecuperacion::ArchivoCambiado);
        QTest::newRow("archivo ilegible") << "basura" << int(EstadoRecuperacion::ArchivoCambiado);
        QTest::newRow("sin archivo") << "nada" << int(EstadoRecuperacion::SinArchivo);
    }
    void clasificar()
    {
        QFETCH(QString, fichero);
        QFETCH(int, estado);
        ArchivoSolicitudPol archivo;
        FormModel m;
        relleno::RellenarModelo(m, true);
        const QByteArray copia = archivo.Generar(m);
        m.EstablecerTexto("Enombre", "OTRA EMPRESA");
        const QByteArray base = archivo.Generar(m);
        m.EstablecerTexto("Enombre", "UNA TERCERA");
        const QByteArray otro = archivo.Generar(m);

        const QString ruta = Pendiente("a.pol");
        if (fichero == "base")
            archivo.Escribir(ruta, base);
        else if (fichero == "copia")
            archivo.Escribir(ruta, copia);
        else if (fichero == "otro")
            archivo.Escribir(ruta, otro);
        else if (fichero == "basura")
            QVERIFY(EscribirTodo(ruta, "x"));
        QCOMPARE(int(ClasificarRecuperacion({ruta, HuellaTexto(base), copia, {}, {}}, archivo)), estado);
    }

    // The questions: recover? if not, keep? Each answer gives its decision.
    void preguntar_data()
    {
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<int>("decision");
        QTest::addColumn<int>("preguntas");
        QTest::newRow("recuperar") << QList<int>{kRespuestaSi} << int(DecisionRecuperacion::Recuperar) << 1;
        QTest::newRow("conservar") << QList<int>{kRespuestaNo, kRespuestaSi} << int(DecisionRecuperacion::Conservar)
                                   << 2;
        QTest::newRow("descartar") << QList<int>{kRespuestaNo, kRespuestaNo} << int(DecisionRecuperacion::Descartar)
                                   << 2;
    }
    void preguntar()
    {
        QFETCH(QList<int>, respuestas);
        QFETCH(int, decision);
        QFETCH(int, preguntas);
        QStringList textos;
        QList<int> tipos;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            textos << texto;
            tipos << tipo;
            return EsPregunta(tipo) && !respuestas.isEmpty() ? respuestas.takeFirst() : -1;
        });
        CopiaRecuperacion copia{Pendiente("a.pol"), {}, {}, {}, QDateTime::currentDateTime()};
        QCOMPARE(int(PreguntarRecuperacion(copia, EstadoRecuperacion::ArchivoCambiado)), decision);
        QCOMPARE(textos.size(), preguntas);
        // Both questions preselect keeping the work: Enter never deletes it.
        QCOMPARE(tipos, QList<int>(preguntas, kMensajeConfirmacionSi));
        QVERIFY2(textos.first().contains("ha cambiado"), qPrintable(textos.first())); // the user is warned
    }

    // Two editors of one application (two instances, one of them after a lock was taken over)
    // each keep a copy of their own; closing one without saving leaves the other's.
    void copiaDeCadaEditor()
    {
        FormModel m1, m2;
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("a.pol");
        Autoguardado a(
            m1, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
        Autoguardado b(
            m2, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
        QVERIFY(a.Copia() != b.Copia());
        m1.EstablecerTexto("Enombre", "DE A");
        m2.EstablecerTexto("Enombre", "DE B");
        a.GuardarAhora();
        b.GuardarAhora();
        a.Descartar();
        QVERIFY(!QFile::exists(a.Copia()));
        FormModel leido;
        QVERIFY(archivo.Llenar(leido, LeerRecuperacion(b.Copia()).texto));
        QCOMPARE(leido.Texto("Enombre"), QString("DE B"));
    }

    // At start only copies whose editor is gone are offered: a running editor's copy (here, of
    // this very instance) is neither asked about nor deleted; once its editor is gone it is.
    void soloCopiasSinEditor()
    {
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("a.pol");
        QStringList textos;
        RespondedorMensajesTemporal r([&](const QString &texto, int) {
            textos << texto;
            return kRespuestaSi;
        });
        QStringList recuperados;
        const auto recuperar = [&](const CopiaRecuperacion &c) { recuperados << c.fichero; };
        QString copia;
        {
            FormModel m;
            Autoguardado a(
                m, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
            m.EstablecerTexto("Enombre", "EN CURSO");
            a.GuardarAhora();
            copia = a.Copia();
            QCOMPARE(OfrecerCopiasAbandonadas(archivo, recuperar), QStringList());
            QVERIFY(textos.isEmpty());
            QVERIFY(QFile::exists(copia));
        }
        QVERIFY(QFile::exists(copia)); // its editor ended without saving or giving the changes up
        QCOMPARE(OfrecerCopiasAbandonadas(archivo, recuperar), QStringList{ruta});
        QCOMPARE(recuperados, QStringList{ruta});
        QCOMPARE(textos.size(), 1);
        QVERIFY(!QFile::exists(copia));
        QVERIFY(!QFile::exists(RutaBloqueoCopia(copia)));
    }

    // A copy written by an earlier version (absolute path, named after it) is still read and
    // offered, and the user's answers act on it.
    void copiaDeVersionAnterior_data()
    {
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<bool>("recuperada");
        QTest::addColumn<bool>("queda");
        QTest::newRow("recuperar") << QList<int>{kRespuestaSi} << true << false;
        QTest::newRow("conservar") << QList<int>{kRespuestaNo, kRespuestaSi} << false << true;
        QTest::newRow("descartar") << QList<int>{kRespuestaNo, kRespuestaNo} << false << false;
    }
    void copiaDeVersionAnterior()
    {
        QFETCH(QList<int>, respuestas);
        QFETCH(bool, recuperada);
        QFETCH(bool, queda);
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("antigua.pol");
        FormModel m;
        m.EstablecerTexto("Enombre", "ANTIGUA");
        const QByteArray texto = archivo.Generar(m);
        const QByteArray absoluta = QFileInfo(ruta).absoluteFilePath().toUtf8();
        const QString vieja = CarpetaRecuperacion()
            + QString::fromLatin1(QCryptographicHash::hash(absoluta, QCryptographicHash::Md5).toHex()) + ".bd";
        GuardarArchivo(
            vieja, TCrypto().Cifrar("velmoran-recuperacion 1\n" + QUrl::toPercentEncoding(absoluta) + "\n\n" + texto));
        const CopiaRecuperacion leida = LeerRecuperacion(vieja);
        QCOMPARE(leida.fichero, ruta);
        QCOMPARE(leida.texto, texto);

        RespondedorMensajesTemporal r([&](const QString &, int tipo) {
            return EsPregunta(tipo) && !respuestas.isEmpty() ? respuestas.takeFirst() : kRespuestaAceptar;
        });
        QStringList recuperados;
        OfrecerCopiasAbandonadas(archivo, [&](const CopiaRecuperacion &c) { recuperados << c.fichero; });
        QVERIFY(respuestas.isEmpty());
        QCOMPARE(recuperados, recuperada ? QStringList{ruta} : QStringList());
        QCOMPARE(QFile::exists(vieja), queda);
    }

    // Typing keeps restarting the short wait; the copy is written when typing pauses.
    void copiaTrasLaPausa()
    {
        FormModel m;
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("a.pol");
        archivo.Escribir(ruta, archivo.Generar(m));
        const QByteArray base = archivo.Leer(ruta);
        Autoguardado a(
            m, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, base);
        a.EstablecerEsperas(150, 10000);
        m.EstablecerVisible("Enombre", false); // not part of the file: no copy
        QTest::qWait(250);
        QVERIFY(!QFile::exists(a.Copia()));

        for (const char *t : {"A", "AB", "ABC", "ABCD"}) {
            m.EstablecerTexto("Enombre", t);
            QTest::qWait(50);
            QVERIFY(!QFile::exists(a.Copia())); // never while typing goes on
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(a.Copia()), 2000);
        const CopiaRecuperacion copia = LeerRecuperacion(a.Copia());
        QCOMPARE(copia.fichero, ruta);
        QCOMPARE(copia.base, HuellaTexto(base));
        FormModel leido;
        QVERIFY(archivo.Llenar(leido, copia.texto));
        QCOMPARE(leido.Texto("Enombre"), QString("ABCD"));

        // Typed back to what the file holds: the copy goes.
        m.EstablecerTexto("Enombre", QString());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(a.Copia()), 2000);
    }

    // Typing that never pauses is still kept at the longest wait.
    void copiaAunSinPausa()
    {
        FormModel m;
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("a.pol");
        Autoguardado a(
            m, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
        a.EstablecerEsperas(200, 600);
        QElapsedTimer reloj;
        reloj.start();
        int n = 0;
        while (!QFile::exists(a.Copia()) && reloj.elapsed() < 3000) {
            m.EstablecerTexto("Enombre", QString::number(++n));
            QTest::qWait(50);
        }
        QVERIFY(QFile::exists(a.Copia()));
        QVERIFY2(reloj.elapsed() >= 550 && reloj.elapsed() < 1500, QByteArray::number(reloj.elapsed()));
    }

    // Saved, or closed giving the changes up: the copy goes, and a write handed out just before
    // never brings it back.
    void guardadoYDescartado()
    {
        for (const bool guardar : {true, false}) {
            FormModel m;
            ArchivoSolicitudPol archivo;
            const QString ruta = Pendiente("a.pol");
            QFile::remove(ruta);
            Autoguardado a(
                m, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
            m.EstablecerTexto("Enombre", "EMPRESA");
            a.GuardarEnSegundoPlano();
            a.EsperarEscritura();
            QVERIFY(QFile::exists(a.Copia()));
            m.EstablecerTexto("Enombre", "EMPRESA NUEVA");
            a.GuardarEnSegundoPlano(); // pending while the file is saved
            if (guardar) {
                archivo.Escribir(ruta, archivo.Generar(m));
                a.Guardado(archivo.Leer(ruta));
            } else {
                a.Descartar();
            }
            a.EsperarEscritura();
            QVERIFY(!QFile::exists(a.Copia()));
            QVERIFY(!a.Pendiente());
        }
    }

    // A copy that cannot be written is said once, the copy before it stays whole, and copies are
    // written again once the disk takes them.
    void falloDeEscritura()
    {
        FormModel m;
        ArchivoSolicitudPol archivo;
        const QString ruta = Pendiente("a.pol");
        Autoguardado a(
            m, [&]() -> ArchivoSolicitud & { return archivo; }, ruta, QByteArray());
        a.EstablecerEsperas(20, 1000);
        const auto Escribir = [&](const QString &nombre) {
            m.EstablecerTexto("Enombre", nombre);
            QTRY_VERIFY(!a.Pendiente());
            a.EsperarEscritura();
            QCoreApplication::processEvents(); // the writing thread's answer
        };
        const auto EnLaCopia = [&]() {
            FormModel leido;
            archivo.Llenar(leido, LeerRecuperacion(a.Copia()).texto);
            return leido.Texto("Enombre");
        };
        Escribir("PRIMERA");
        QStringList avisos;
        RespondedorMensajesTemporal r([&](const QString &texto, int) {
            avisos << texto;
            return kRespuestaAceptar;
        });
        {
            FalloEscrituraTemporal fallo(10, ENOSPC);
            Escribir("SEGUNDA");
            Escribir("TERCERA");
        }
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().contains("copia de recuperación"), qPrintable(avisos.first()));
        QVERIFY(!a.UltimoError().isEmpty());
        QCOMPARE(EnLaCopia(), QString("PRIMERA"));

        Escribir("CUARTA");
        QCOMPARE(EnLaCopia(), QString("CUARTA"));
        QVERIFY(a.UltimoError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaRecuperacion)
#include "test_recuperacion.moc"

// Recovery copies: what they hold and how they are stored, how a copy compares with its file,
// and the timers that keep the copy of a form being edited.
#include "../data/solicitudes/RellenoModelo.h"
#include "ApoyoPruebas.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Autoguardado.h"
#include "formulario/FormModel.h"
#include "formulario/Recuperacion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

        EliminarRecuperacion(fichero);
        QVERIFY(!QFile::exists(ruta));
        EliminarRecuperacion(fichero); // nothing left: not a fault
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
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            textos << texto;
            return tipo == kMensajeConfirmacion && !respuestas.isEmpty() ? respuestas.takeFirst() : -1;
        });
        CopiaRecuperacion copia{Pendiente("a.pol"), {}, {}, {}, QDateTime::currentDateTime()};
        QCOMPARE(int(PreguntarRecuperacion(copia, EstadoRecuperacion::ArchivoCambiado)), decision);
        QCOMPARE(textos.size(), preguntas);
        QVERIFY2(textos.first().contains("ha cambiado"), qPrintable(textos.first())); // the user is warned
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
        QVERIFY(!QFile::exists(RutaRecuperacion(ruta)));

        for (const char *t : {"A", "AB", "ABC", "ABCD"}) {
            m.EstablecerTexto("Enombre", t);
            QTest::qWait(50);
            QVERIFY(!QFile::exists(RutaRecuperacion(ruta))); // never while typing goes on
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(RutaRecuperacion(ruta)), 2000);
        const CopiaRecuperacion copia = LeerRecuperacion(RutaRecuperacion(ruta));
        QCOMPARE(copia.fichero, ruta);
        QCOMPARE(copia.base, HuellaTexto(base));
        FormModel leido;
        QVERIFY(archivo.Llenar(leido, copia.texto));
        QCOMPARE(leido.Texto("Enombre"), QString("ABCD"));

        // Typed back to what the file holds: the copy goes.
        m.EstablecerTexto("Enombre", QString());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(RutaRecuperacion(ruta)), 2000);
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
        while (!QFile::exists(RutaRecuperacion(ruta)) && reloj.elapsed() < 3000) {
            m.EstablecerTexto("Enombre", QString::number(++n));
            QTest::qWait(50);
        }
        QVERIFY(QFile::exists(RutaRecuperacion(ruta)));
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
            QVERIFY(QFile::exists(RutaRecuperacion(ruta)));
            m.EstablecerTexto("Enombre", "EMPRESA NUEVA");
            a.GuardarEnSegundoPlano(); // pending while the file is saved
            if (guardar) {
                archivo.Escribir(ruta, archivo.Generar(m));
                a.Guardado(archivo.Leer(ruta));
            } else {
                a.Descartar();
            }
            a.EsperarEscritura();
            QVERIFY(!QFile::exists(RutaRecuperacion(ruta)));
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
            archivo.Llenar(leido, LeerRecuperacion(RutaRecuperacion(ruta)).texto);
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

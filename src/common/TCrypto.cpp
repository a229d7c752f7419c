/*
 * Implements the .bd codec on OpenSSL. Encryption draws a random 24-byte header (salt, then IV)
 * and derives the key as SHA-256 of the salt followed by the fixed passphrase. Transformar then
 * runs CBC over the whole blocks and XORs the tail with one encrypted chaining block. The padded
 * variants add or strip PKCS#7 bytes around the same path and turn ErrorVelmoran into an empty
 * optional. The file functions read the whole source, transform it and write it with
 * GuardarArchivo. Key bytes and the keystream block are wiped with OPENSSL_cleanse.
 */
#include "TCrypto.h"
#include "ArchivoAtomico.h"
#include "Error.h"

#include <QCryptographicHash>
#include <QDir>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The fixed passphrase, 50 bytes of Windows-1252:
// "documento y carpeta B ocultar:Marta, 7.482.913 çeï"
constexpr unsigned char kFrase[]
    = {0x64, 0x6f, 0x63, 0x75, 0x6d, 0x65, 0x6e, 0x74, 0x6f, 0x20, 0x79, 0x20, 0x63, 0x61, 0x72, 0x70, 0x65,
       0x74, 0x61, 0x20, 0x42, 0x20, 0x6f, 0x63, 0x75, 0x6c, 0x74, 0x61, 0x72, 0x3a, 0x4d, 0x61, 0x72, 0x74,
       0x61, 0x2c, 0x20, 0x37, 0x2e, 0x34, 0x38, 0x32, 0x2e, 0x39, 0x31, 0x33, 0x20, 0xe7, 0x65, 0xef};
// Every key depends on these bytes; with other bytes, existing .bd files would decrypt to wrong
// bytes without any error.
static_assert(sizeof(kFrase) == 50);

constexpr int kBloque = TCrypto::kLongitudBloque;
// EVP takes int lengths: whole blocks are fed in pieces of this size (a multiple of 16).
constexpr qsizetype kPiezaEVP = qsizetype(1) << 20;

// Key material that is wiped when it goes out of scope.
struct Clave {
    std::array<unsigned char, TCrypto::kLongitudClave> bytes{};
    // Runs on every exit, including when FalloCifrador throws while the key is in use.
    ~Clave() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct LiberarContexto {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberarContexto>;

[[noreturn]] void FalloCifrador()
{
    char detalle[256] = {};
    // Takes the oldest queued OpenSSL error and clears the rest, so a later failure does not
    // report a stale code.
    const unsigned long codigo = ERR_get_error();
    ERR_clear_error();
    if (codigo != 0)
        ERR_error_string_n(codigo, detalle, sizeof detalle);
    throw ErrorVelmoran(QStringLiteral("Error del cifrado AES: %1")
                            .arg(codigo != 0 ? QString::fromLatin1(detalle) : QStringLiteral("fallo interno")));
}

void DerivarClave(const unsigned char *sal, Clave &clave)
{
    // 8 salt bytes followed by 50 passphrase bytes, 58 in all.
    std::array<unsigned char, TCrypto::kLongitudSal + sizeof(kFrase)> entrada;
    std::copy_n(sal, TCrypto::kLongitudSal, entrada.begin());
    std::copy_n(kFrase, sizeof(kFrase), entrada.begin() + TCrypto::kLongitudSal);
    const bool bien = SHA256(entrada.data(), entrada.size(), clave.bytes.data()) != nullptr;
    // Wiped before the possible throw, so the buffer is cleared on both paths.
    OPENSSL_cleanse(entrada.data(), entrada.size());
    if (!bien)
        FalloCifrador();
}

Contexto NuevoContexto(const EVP_CIPHER *tipo, bool cifrar, const Clave &clave, const unsigned char *iv)
{
    Contexto ctx(EVP_CIPHER_CTX_new());
    // Padding is off because only whole blocks are fed. With padding on, decryption would hold
    // back the last block, and the escritos check would fail.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), tipo, nullptr, clave.bytes.data(), iv, cifrar ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        FalloCifrador();
    return ctx;
}

// The stored-file transform of n bytes from entrada to salida (both directions): CBC over the
// whole blocks, then the tail XORed with AES-Encrypt of the last ciphertext block (or the IV).
void Transformar(bool cifrar, const Clave &clave, const unsigned char *iv, const unsigned char *entrada,
                 unsigned char *salida, qsizetype n)
{
    // For example, n = 37 gives enteros = 32 and resto = 5; n = 5 gives enteros = 0, so only the
    // tail step runs.
    const qsizetype enteros = n - n % kBloque;
    if (enteros > 0) {
        Contexto cbc = NuevoContexto(EVP_aes_256_cbc(), cifrar, clave, iv);
        for (qsizetype hecho = 0; hecho < enteros;) {
            const int pieza = static_cast<int>(std::min(kPiezaEVP, enteros - hecho));
            int escritos = 0;
            // Each update must return exactly its input length, since output is written straight
            // into the caller's buffer at offset hecho.
            if (EVP_CipherUpdate(cbc.get(), salida + hecho, &escritos, entrada + hecho, pieza) != 1
                || escritos != pieza)
                FalloCifrador();
            hecho += pieza;
        }
    }
    const qsizetype resto = n - enteros;
    if (resto == 0)
        return;
    // The chaining value is always a ciphertext block: the output when encrypting, the input
    // when decrypting.
    const unsigned char *encadenado = enteros == 0 ? iv : (cifrar ? salida : entrada) + enteros - kBloque;
    std::array<unsigned char, kBloque> flujo{};
    // Always encrypt mode, even when decrypting, because the tail uses AES-Encrypt as a keystream
    // and not as a block decryption.
    Contexto ecb = NuevoContexto(EVP_aes_256_ecb(), true, clave, nullptr);
    int escritos = 0;
    if (EVP_CipherUpdate(ecb.get(), flujo.data(), &escritos, encadenado, kBloque) != 1 || escritos != kBloque)
        FalloCifrador();
    for (qsizetype i = 0; i < resto; ++i)
        salida[enteros + i] = entrada[enteros + i] ^ flujo[static_cast<size_t>(i)];
    OPENSSL_cleanse(flujo.data(), flujo.size());
}

const unsigned char *Bytes(const QByteArray &datos)
{
    return reinterpret_cast<const unsigned char *>(datos.constData());
}

} // namespace

QByteArray TCrypto::Cifrar(const QByteArray &plano)
{
    // The output is the 24-byte header plus exactly n bytes; empty input gives the header alone,
    // and Transformar then does nothing.
    QByteArray bd(kLongitudCabecera + plano.size(), Qt::Uninitialized);
    auto *salida = reinterpret_cast<unsigned char *>(bd.data());
    // Salt and IV are drawn together as 24 random bytes directly into the output.
    if (RAND_bytes(salida, kLongitudCabecera) != 1)
        throw ErrorVelmoran(QStringLiteral("No se pueden obtener bytes aleatorios para cifrar los datos."));
    Clave clave;
    // Only the first 8 header bytes, the salt, feed the key.
    DerivarClave(salida, clave);
    Transformar(true, clave, salida + kLongitudSal, Bytes(plano), salida + kLongitudCabecera, plano.size());
    return bd;
}

QByteArray TCrypto::Descifrar(const QByteArray &bd)
{
    // Exactly 24 bytes passes and gives empty plain text.
    if (bd.size() < kLongitudCabecera)
        throw ErrorVelmoran(QStringLiteral("Los datos cifrados están incompletos: tienen %1 bytes y la cabecera "
                                           "(sal y vector inicial) ocupa %2.")
                                .arg(bd.size())
                                .arg(kLongitudCabecera));
    const unsigned char *entrada = Bytes(bd);
    Clave clave;
    DerivarClave(entrada, clave);
    QByteArray plano(bd.size() - kLongitudCabecera, Qt::Uninitialized);
    Transformar(false, clave, entrada + kLongitudSal, entrada + kLongitudCabecera,
                reinterpret_cast<unsigned char *>(plano.data()), plano.size());
    return plano;
}

std::optional<QByteArray> TCrypto::CifrarConRelleno(QByteArray &plano)
{
    // p is 1..16; 32 bytes of input get 16 bytes of value 16. The caller's array keeps the padding
    // even when encryption then fails.
    const int p = kBloque - static_cast<int>(plano.size() % kBloque);
    plano.append(p, static_cast<char>(p));
    try {
        return Cifrar(plano);
    } catch (const ErrorVelmoran &) {
        return std::nullopt; // this variant reports failure by answering nothing
    }
}

std::optional<QByteArray> TCrypto::DescifrarConRelleno(const QByteArray &bd)
{
    try {
        // No passphrase check happens, so wrong bytes come back with a value unless the cipher
        // itself fails.
        return QuitarRelleno(Descifrar(bd));
    } catch (const ErrorVelmoran &) {
        return std::nullopt; // this variant reports failure by answering nothing
    }
}

bool TCrypto::DescifrarArchivo(const QString &origen, const QString &destino)
{
    // The source is read whole before the destination is written, so both may be one file.
    const QByteArray bd = LeerArchivo(origen);
    QByteArray plano;
    try {
        plano = Descifrar(bd);
    } catch (const ErrorVelmoran &e) {
        // The path is prefixed to the inner message and the error is raised again, so the
        // destination is never written.
        throw ErrorVelmoran(QStringLiteral("No se puede descifrar el fichero %1. %2")
                                .arg(QDir::toNativeSeparators(origen), e.mensaje()));
    }
    // Creates the destination folder and limits the file to its owner.
    GuardarArchivo(destino, plano, CarpetaDestino::Crear, PermisosArchivo::SoloPropietario);
    return true;
}

void TCrypto::CifrarArchivo(const QString &origen, const QString &destino, bool conRelleno)
{
    QByteArray plano = LeerArchivo(origen);
    if (!conRelleno) {
        // The stored variant's output is the input length plus 24.
        GuardarArchivo(destino, Cifrar(plano));
        return;
    }
    const std::optional<QByteArray> bd = CifrarConRelleno(plano);
    if (!bd)
        throw ErrorVelmoran(QStringLiteral("No se puede cifrar el fichero %1.").arg(QDir::toNativeSeparators(origen)));
    GuardarArchivo(destino, *bd);
}

QString TCrypto::ObtenerMD5(const QByteArray &datos)
{
    return TextoDigesto(QCryptographicHash::hash(datos, QCryptographicHash::Md5));
}

QString TCrypto::TextoDigesto(const QByteArray &digesto)
{
    // For example, bytes 00 0A FF give "000AFF", which becomes "AFF"; an all-zero digest gives an
    // empty text.
    const QByteArray hex = digesto.toHex().toUpper();
    qsizetype inicio = 0;
    while (inicio < hex.size() && hex.at(inicio) == '0')
        ++inicio;
    return QString::fromLatin1(hex.mid(inicio));
}

QByteArray TCrypto::Rellenar(const QByteArray &datos)
{
    const int p = kBloque - static_cast<int>(datos.size() % kBloque);
    QByteArray relleno = datos;
    relleno.append(p, static_cast<char>(p));
    return relleno;
}

QByteArray TCrypto::QuitarRelleno(const QByteArray &datos)
{
    if (datos.isEmpty())
        return datos;
    // A last byte of 5 with at least 5 bytes of data drops 5 bytes; a last byte of 0 or of 17 or
    // more returns the data unchanged.
    const int v = static_cast<unsigned char>(datos.back());
    if (v < 1 || v > kBloque || v > datos.size())
        return datos;
    return datos.left(datos.size() - v);
}

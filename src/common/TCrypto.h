#pragma once
// The codec of every .bd file and of the transport encryption.
//
// A .bd file is: salt (8 bytes) | IV (16 bytes) | ciphertext. The key is SHA-256 of the salt
// followed by the fixed 50-byte passphrase; the cipher is AES-256-CBC. Two variants:
//  - stored-file variant (Cifrar/Descifrar): the ciphertext is as long as the plain text; whole
//    blocks are plain CBC, and a final partial block of r bytes is XORed with the first r bytes
//    of AES-Encrypt(last ciphertext block, or the IV when there is none), in both directions;
//  - padded variant (CifrarConRelleno/DescifrarConRelleno): PKCS#7 padding, then the same
//    encryption, which is then standard AES-256-CBC.
// A wrong passphrase is not detectable: decryption yields wrong bytes.
#include <QByteArray>
#include <QString>

#include <optional>

class TCrypto {
public:
    static constexpr int kLongitudSal = 8;
    static constexpr int kLongitudIV = 16;
    static constexpr int kLongitudCabecera = kLongitudSal + kLongitudIV;
    static constexpr int kLongitudBloque = 16;
    static constexpr int kLongitudClave = 32;

    // Stored-file variant. Raises ErrorVelmoran when the cipher or the random generator fails.
    QByteArray Cifrar(const QByteArray &plano);
    // Raises ErrorVelmoran when bd is shorter than the 24-byte header.
    QByteArray Descifrar(const QByteArray &bd);

    // Padded variant. Appends the padding to the caller's array, then encrypts it.
    // Answers nothing on any failure.
    std::optional<QByteArray> CifrarConRelleno(QByteArray &plano);
    // Decrypts and removes the padding leniently (QuitarRelleno). Answers nothing on any failure.
    std::optional<QByteArray> DescifrarConRelleno(const QByteArray &bd);

    // Decrypts the file origen (stored-file variant) and writes the plain bytes to destino,
    // atomically and readable by its owner only (they may hold passwords). origen and destino may be the same file. Answers true; raises ErrorVelmoran
    // when the source cannot be read or decrypted or the destination cannot be written
    // (the destination is then left as it was).
    bool DescifrarArchivo(const QString &origen, const QString &destino);
    // Encrypts the file origen into destino (atomically), in the chosen variant.
    void CifrarArchivo(const QString &origen, const QString &destino, bool conRelleno = false);

    // MD5 of the bytes as uppercase hexadecimal, with every leading '0' removed.
    static QString ObtenerMD5(const QByteArray &datos);
    // The text of a given digest: uppercase hexadecimal without leading '0' characters.
    static QString TextoDigesto(const QByteArray &digesto);

    // PKCS#7 padding for a 16-byte block: p = 16 - n mod 16 bytes of value p (1..16).
    static QByteArray Rellenar(const QByteArray &datos);
    // Removes v bytes when the last byte v is 1..16 and no longer than the data; otherwise
    // answers the data unchanged. The other padding bytes are not checked.
    static QByteArray QuitarRelleno(const QByteArray &datos);
};

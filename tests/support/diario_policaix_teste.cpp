#include "support/diario_policaix_teste.h"

#include "platform/files.h"

#include <QFile>
#include <stdexcept>

namespace kv::test {

namespace {

bool digitos(const QByteArray& campo) {
    return !campo.isEmpty() &&
           std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<RegistroPolicaix> lerDiarioPolicaix(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot open " + caminho).toStdString());
    const QByteArray conteudo = f.readAll();
    std::vector<RegistroPolicaix> registros;
    int numero = 0;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        ++numero;
        const auto falha = [&](const char* motivo) {
            throw std::runtime_error(QStringLiteral("%1 line %2: %3")
                                         .arg(caminho)
                                         .arg(numero)
                                         .arg(motivo)
                                         .toStdString());
        };
        const qsizetype fim = conteudo.indexOf("\r\n", inicio);
        if (fim < 0) falha("not ended by CR LF");
        const QByteArray linha = conteudo.mid(inicio, fim - inicio);
        inicio = fim + 2;
        if (linha.contains('\r') || linha.contains('\n')) falha("stray CR or LF");
        if (fromCp1252(linha).contains(QChar::ReplacementCharacter)) falha("not Windows-1252");
        RegistroPolicaix r;
        r.tipo = QString::fromLatin1(linha.left(2));
        if (!digitos(linha.left(2))) falha("record type not two digits");
        const bool item = r.tipo == u"09" || r.tipo == u"17";
        if (r.tipo == u"07" || r.tipo == u"11" || item) {
            if (!digitos(linha.mid(2, 6))) falha("coupon number not digits");
            r.cupom = linha.mid(2, 6).toInt();
        }
        if (r.tipo == u"07") {
            if (linha.size() < 28 || !digitos(linha.mid(24, 4))) falha("time not hhmm");
            r.hora = QString::fromLatin1(linha.mid(24, 4));
        } else if (item) {
            if (linha.size() < 91) falha("item shorter than 91 characters");
            const QByteArray codigo = linha.mid(28, 16).trimmed();
            if (!digitos(codigo) || linha.mid(28, 16).indexOf(codigo) + codigo.size() != 16)
                falha("product code not right-aligned digits");
            r.codigo = QString::fromLatin1(codigo);
            if (!digitos(linha.mid(44, 6))) falha("quantity not digits");
            r.quantidade = linha.mid(44, 6).toInt();
            if (linha.at(90) != ' ' && linha.at(90) != '1')
                falha("weighed flag neither blank nor 1");
            r.pesado = linha.at(90) == '1';
        } else if (r.tipo == u"11") {
            if (linha.size() < 50 || !digitos(linha.mid(40, 10))) falha("total not digits");
            r.centavos = linha.mid(40, 10).toLongLong();
        }
        registros.push_back(r);
    }
    return registros;
}

} // namespace kv::test

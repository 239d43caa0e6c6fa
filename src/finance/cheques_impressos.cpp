/*
 * Turns the typed cells of a cheque form into one checked record, stores it for printing and in an
 * archive, and lists that archive as rows of text. conferirFrente() must accept the cells before
 * gravarFrente() has a record to store, while the back goes from versoDasCelulas() to
 * gravarVerso() with no checks between. Front and back share the single row of DADOSDOCHEQUE, each
 * writing just its own columns, so either can be stored first. The printer orientation lives apart
 * from the database, in a small file of fixed records.
 */
#include "finance/cheques_impressos.h"

#include "common/periodo.h"

#include "finance/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/run_state.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

constexpr int kTamanhoRegistro = 5;
const Money kMaiorValor = Money::fromCents(999999999);
const QString kCidadePadrao = QStringLiteral("RIO DE JANEIRO");

// Rows count from 1, like the LinhaFrente values. A list shorter than the form reads as blank
// cells, so absent rows meet the same checks as empty ones.
QString celulaCheque(const QStringList& celulas, int linha) {
    return linha <= celulas.size() ? celulas.at(linha - 1).trimmed() : QString();
}

// The month names of the start-up's table, by month number.
QString nomeDoMes(int mes) {
    // Built on the first call from a throwaway RunState, so the App's own state is not touched.
    static const QStringList nomes = [] {
        RunState s;
        s.ano_2digitos = QStringLiteral("00");
        preencher_meses(s);
        return s.nomes_meses;
    }();
    // Months count from 1 and the list from 0: March, 3, reads item 2. A number outside the list
    // gives an empty name.
    return nomes.value(mes - 1);
}

std::optional<QDate> dataDoFormulario(const QString& texto) {
    // The text is normalised first, and the result must be a day that exists: 31/02/2026 gives
    // nothing.
    const QDate d = QDate::fromString(converter_data(texto), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// The messages are UTF-8 literals with accents, which fromLatin1 would garble.
ConferenciaFrente recusaCheque(const char* mensagem, int linha) {
    return {std::nullopt, QString::fromUtf8(mensagem), linha};
}

// The listing's column each field choice searches, 1-based.
constexpr int kColunaDoCampo[] = {3, 6, 7, 4, 5, 8, 9};

} // namespace

bool abrirBancoCheque(App& app, Database& db, QString* erro) {
    if (db.isOpen()) return true;
    return abrirCriando(db, app.paths().data(QString::fromLatin1(kArquivoCheque)),
                        criarEsquemaCheque, erro);
}

std::optional<OrientacaoCheque> lerOrientacao(const Paths& paths) {
    QFile f(paths.resolve(QString::fromLatin1(kArquivoOrientacao)));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reading one record's length keeps later records out of the comparison, and trimming drops
    // the padding, so "1    " matches "1".
    const QByteArray registro = f.read(kTamanhoRegistro).trimmed();
    if (registro == "0") return OrientacaoCheque::Vertical;
    if (registro == "1") return OrientacaoCheque::Horizontal;
    return std::nullopt;
}

bool gravarOrientacao(const Paths& paths, OrientacaoCheque orientacao, QString* erro) {
    const QString caminho = paths.resolve(QString::fromLatin1(kArquivoOrientacao));
    // Opening can create the file but not its folder. A failure here is not tested, because the
    // open below then fails and gives the reason.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // Read-write keeps the records after the first, as a random-access write does.
    if (!f.open(QIODevice::ReadWrite)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    const QByteArray registro =
        fixedField(QString::number(static_cast<int>(orientacao)), kTamanhoRegistro);
    // The flush belongs to the test: the file is buffered, so a write can accept all the bytes and
    // the disk still refuse them afterwards.
    if (!f.seek(0) || f.write(registro) != registro.size() || !f.flush()) {
        if (erro) *erro = f.errorString();
        return false;
    }
    return true;
}

QStringList rotulosFrente() {
    return {QStringLiteral("PARA O DIA"),   QStringLiteral("VALOR"),
            QStringLiteral("NOMINATIVO A"), QStringLiteral("CIDADE"),
            QStringLiteral("Nº DO CHEQUE"), QStringLiteral("BANCO"),
            QStringLiteral("ASSINADO POR"), QStringLiteral("UTILIZADO PARA"),
            QStringLiteral("QUEM EMITIU"),  QStringLiteral("DATA EMISSÃO")};
}

QStringList rotulosVerso() {
    return {QStringLiteral("EMIT.TELEFONE"), QStringLiteral("EMIT.ENDEREÇO"),
            QStringLiteral("EMIT.BAIRRO"),   QStringLiteral("EMIT.CIDADE"),
            QStringLiteral("EMIT.UF"),       QStringLiteral("EMIT.OBS")};
}

// The checks stop at the first refusal, which goes back with the message and the form row it
// concerns.
ConferenciaFrente conferirFrente(const QStringList& celulas, const QString& cidadeLoja) {
    const std::optional<QDate> paraODia = dataDoFormulario(celulaCheque(celulas, kParaODia));
    if (!paraODia) return recusaCheque("Preciso da data para o cheque!", kParaODia);

    // One reading gives the figure and the words, so that both say the same amount.
    const NumeroDigitado lido = lerNumeroDigitado(celulaCheque(celulas, kValor),
                                                  {QStringLiteral("VALOR"), TipoNumero::Centavos});
    if (!lido.ok()) return {std::nullopt, lido.erro, kValor};
    // Rounding comes before the range test, so an amount that rounds to zero is refused instead of
    // being printed as nothing.
    const Money valor = lido.dinheiro.rounded(2);
    if (valor <= Money() || valor > kMaiorValor)
        return recusaCheque("Preciso do valor do cheque!", kValor);

    FrenteCheque f;
    f.paraODia = *paraODia;
    f.valor = valor;
    f.extenso = QLatin1Char('(') + valor.inWords() + QLatin1Char(')');
    f.nominativo = celulaCheque(celulas, kNominativo);
    f.cidade = celulaCheque(celulas, kCidade);
    if (f.cidade.isEmpty()) f.cidade = cidadeLoja.trimmed();
    if (f.cidade.isEmpty()) f.cidade = kCidadePadrao;
    f.dia = paraODia->toString(QStringLiteral("dd"));
    f.mes = nomeDoMes(paraODia->month());
    f.ano = paraODia->toString(QStringLiteral("yyyy"));
    // The result decides how strict the rest is: zero skips the required fields below, any other
    // number demands them.
    const NumeroDigitado numero = lerNumeroDigitado(
        celulaCheque(celulas, kNumero), {QStringLiteral("Nº DO CHEQUE"), TipoNumero::Contagem});
    if (!numero.ok()) return {std::nullopt, numero.erro, kNumero};
    f.numero = numero.inteiro();
    f.banco = celulaCheque(celulas, kBanco);
    f.assinadoPor = celulaCheque(celulas, kAssinadoPor);
    f.utilizadoPara = celulaCheque(celulas, kUtilizadoPara);
    f.quemEmitiu = celulaCheque(celulas, kQuemEmitiu);

    // A numbered cheque goes into the archive with who signed it, who printed it and what it pays.
    if (f.numero != 0) {
        // Kept in form order, so the first blank row from the top is the one reported.
        const std::pair<int, const char*> exigidas[] = {
            {kBanco, "Preciso do nome do banco!"},
            {kAssinadoPor, "Quem assinou o cheque!"},
            {kUtilizadoPara, "Para que é o cheque!"},
            {kQuemEmitiu, "Quem está imprimindo o cheque!"},
        };
        for (const auto& [linha, mensagem] : exigidas)
            if (celulaCheque(celulas, linha).isEmpty()) return recusaCheque(mensagem, linha);
    }
    const QString emissao = celulaCheque(celulas, kDataEmissao);
    // Without a cheque number the emission date may stay blank, but once something is typed it
    // must be a real date.
    if (!emissao.isEmpty() || f.numero != 0) {
        f.emissao = dataDoFormulario(emissao);
        if (!f.emissao)
            return recusaCheque("Preciso da data da emissão deste cheque!", kDataEmissao);
    }
    // Row 0 is no form row, as those start at 1; it goes with an accepted cheque.
    return {f, {}, 0};
}

// The back has no row names, so places 1 to 6 must follow both rotulosVerso() and the field order
// of VersoCheque.
VersoCheque versoDasCelulas(const QStringList& celulas) {
    return {celulaCheque(celulas, 1), celulaCheque(celulas, 2), celulaCheque(celulas, 3),
            celulaCheque(celulas, 4), celulaCheque(celulas, 5), celulaCheque(celulas, 6)};
}

void gravarFrente(Database& db, const FrenteCheque& f) {
    Transaction t(db);
    // One list of values serves the UPDATE and the INSERT, so both must name their columns in this
    // order.
    const QVariantList frente = {f.dia,     f.mes,        f.ano,   f.valor.toDb(),
                                 f.extenso, f.nominativo, f.cidade};
    // The table holds the one print row; an empty table gets it.
    if (db.execCount(QStringLiteral("UPDATE DADOSDOCHEQUE SET DIA = ?, MES = ?, ANO = ?, "
                                    "VALOR = ?, EXTENSO = ?, NOMINATIVO = ?, CIDADE = ?"),
                     frente) == 0)
        db.exec(QStringLiteral("INSERT INTO DADOSDOCHEQUE (DIA, MES, ANO, VALOR, EXTENSO, "
                               "NOMINATIVO, CIDADE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                frente);
    // The print row is overwritten, but the archive gets a new row with each call. A missing
    // emission date is stored as NULL, and a cheque without a number as 0.
    db.exec(
        QStringLiteral("INSERT INTO ARQUIVODECHEQUES (VALOR, NOMINATIVO, CIDADE, EXTENSO, "
                       "VENCIMENTO, NUMERO, DO_BANCO, ASSINADO_POR, UTILIZADO_PARA, "
                       "QUEM_EMITIU, DATA_DA_EMISSAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {f.valor.toDb(), f.nominativo, f.cidade, f.extenso, f.paraODia.toString(Qt::ISODate),
         f.numero, f.banco, f.assinadoPor, f.utilizadoPara, f.quemEmitiu,
         f.emissao ? QVariant(f.emissao->toString(Qt::ISODate))
                   : QVariant(QMetaType(QMetaType::QString))});
    t.commit();
}

void gravarVerso(Database& db, const VersoCheque& v) {
    Transaction t(db);
    const QVariantList verso = {v.telefone, v.endereco, v.bairro, v.cidade, v.uf, v.obs};
    // The UPDATE has no WHERE, so zero rows touched means an empty table. The row inserted then
    // holds just the back, and a later gravarFrente() fills in its front columns by UPDATE.
    if (db.execCount(QStringLiteral("UPDATE DADOSDOCHEQUE SET ID_TELEFONE = ?, "
                                    "ID_RESIDENCIA = ?, ID_BAIRRO = ?, ID_CIDADE = ?, ID_UF = ?, "
                                    "OBS = ?"),
                     verso) == 0)
        db.exec(QStringLiteral("INSERT INTO DADOSDOCHEQUE (ID_TELEFONE, ID_RESIDENCIA, "
                               "ID_BAIRRO, ID_CIDADE, ID_UF, OBS) VALUES (?, ?, ?, ?, ?, ?)"),
                verso);
    t.commit();
}

// The place of each item is the index into kColunaDoCampo, so the two must change together.
// "Número do cheque" is item 4, kColunaDoCampo[4] is 5, and column 5 is "Nº".
QStringList itensPesquisaArquivo() {
    return {QStringLiteral("Valor do Cheque"),  QStringLiteral("Nominativo a   "),
            QStringLiteral("Utilizado para "),  QStringLiteral("Nome do Banco  "),
            QStringLiteral("Número do cheque"), QStringLiteral("Assinado por    "),
            QStringLiteral("Impresso por    ")};
}

// The titles must stay in the order of the SELECT in consultaArquivo() and of the cells built in
// listarArquivo().
QStringList colunasArquivo() {
    return {QStringLiteral("Emitido em"),
            QStringLiteral("Vencimento"),
            QStringLiteral("Valor"),
            QStringLiteral("Banco"),
            QStringLiteral("Nº"),
            QStringLiteral("Nominal a"),
            QStringLiteral("Utilizado para "),
            QStringLiteral("Assinado por"),
            QStringLiteral("Impresso por")};
}

QString consultaArquivo(DataArquivo data) {
    // A column name cannot be a bound value, so it is chosen from two fixed names and put in both
    // places of %1. ID settles the order of equal dates. A NULL emission date matches no BETWEEN,
    // so such cheques appear only when listed by due date.
    const QString coluna = data == DataArquivo::Vencimento ? QStringLiteral("VENCIMENTO")
                                                           : QStringLiteral("DATA_DA_EMISSAO");
    return QStringLiteral("SELECT DATA_DA_EMISSAO, VENCIMENTO, VALOR, DO_BANCO, NUMERO, "
                          "NOMINATIVO, UTILIZADO_PARA, ASSINADO_POR, QUEM_EMITIU "
                          "FROM ARQUIVODECHEQUES WHERE %1 BETWEEN ? AND ? ORDER BY %1, ID")
        .arg(coluna);
}

std::vector<QStringList> listarArquivo(Database& db, const FiltroArquivo& filtro) {
    // The column table has seven entries, so an index outside 0 to 6 is pulled to the nearest end;
    // -1, for instance, searches the value.
    const int campo = std::clamp(filtro.campo, 0, 6);
    QString texto = filtro.texto.trimmed();
    // A value is typed with the decimal comma and shown with the point.
    if (campo == 0) texto.replace(QLatin1Char(','), QLatin1Char('.'));
    const int coluna = kColunaDoCampo[campo];
    std::vector<QStringList> linhas;
    // The dates are stored as ISO text, whose alphabetical order is also calendar order, so
    // BETWEEN works on them and includes both end days.
    QSqlQuery q = db.query(consultaArquivo(filtro.data),
                           {filtro.de.toString(Qt::ISODate), filtro.ate.toString(Qt::ISODate)});
    while (proximaLinha(q)) {
        QStringList celulas = {dataNaTela(q.value(0).toString()),
                               dataNaTela(q.value(1).toString()),
                               Money::fromDb(q.value(2)).toString(),
                               q.value(3).toString(),
                               QString::number(q.value(4).toLongLong()),
                               q.value(5).toString(),
                               q.value(6).toString(),
                               q.value(7).toString(),
                               q.value(8).toString()};
        // The number and the value are searched as they are shown ("50.00", "123").
        if (!texto.isEmpty() && !celulas.at(coluna - 1).contains(texto, Qt::CaseInsensitive))
            continue;
        linhas.push_back(std::move(celulas));
    }
    return linhas;
}

} // namespace kv

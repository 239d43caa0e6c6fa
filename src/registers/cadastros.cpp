#include "registers/cadastros.h"

#include "platform/numero_digitado.h"
#include "startup/run_state.h"

#include <QLineEdit>
#include <algorithm>

namespace kv {

namespace {

struct Tamanho {
    const char* tabela;
    const char* coluna;
    int tamanho;
};

// FANTASIA takes the 50 characters that the quotations store of a supplier's name.
constexpr Tamanho kTamanhos[] = {
    {"FORNECEDORES", "CODIGO", 10},
    {"FORNECEDORES", "RAZAOSOC", 60},
    {"FORNECEDORES", "FANTASIA", 50},
    {"FORNECEDORES", "ENDERECO", 60},
    {"FORNECEDORES", "BAIRRO", 40},
    {"FORNECEDORES", "CIDADE", 40},
    {"FORNECEDORES", "CEP", 9},
    {"FORNECEDORES", "UF", 2},
    {"FORNECEDORES", "TELEFONE", 20},
    {"FORNECEDORES", "FAX", 20},
    {"FORNECEDORES", "CONTATO", 40},
    {"FORNECEDORES", "IE", 20},
    {"FORNECEDORES", "CGC", 18},
    {"FORNECEDORES", "STATUS", 5},
    {"FORNECEDORES", "OBS", 255},
    {"FORNECEDORES", "NUMERO", 10},
    {"FORNECEDORES", "COMPLEMENTO", 40},
    {"FORNECEDORES", "EMAIL", 80},
    {"GRUPOS", "CODIGO", 10},
    {"GRUPOS", "DESCRICAO", 30},
    {"GRUPOS", "PERCENTUALLUCRO", 8},
    {"MOTIVOS", "DESCRICAO_DO_MOTIVO", 50},
    {"SAZONALIDADE", "DESCRICAO_DA_SAZONALIDADE", 50},
    {"DESCRICAO_DOS_PRECOS_ESPECIAIS", "DESCRICAO", 30},
    {"PRODUTOS", "COD_PRODUTO", 12},
    {"PRODUTOS", "DIGITO", 1},
    {"PRODUTOS", "DESCRICAO", 40},
    {"PRODUTOS", "FORNECEDOR", 50},
    {"PRODUTOS", "GRUPO", 30},
    {"PRODUTOS", "UNIDADE", 3},
    {"PRODUTOS", "SITUACAOTRIBUTARIA", 2},
    {"PRODUTOS", "ESTOQUEATUAL", 12},
    {"PRODUTOS", "ESTOQUEMINIMO", 12},
    {"PRODUTOS", "PRECOCOMPRA", 12},
    {"PRODUTOS", "PRECOVENDA", 12},
    {"PRODUTOS", "DESCRICAOABREVIADA", 20},
    {"PRODUTOS", "PERCENTUALLUCRO", 8},
};

} // namespace

int tamanhoColuna(const QString& tabela, const QString& coluna) {
    for (const Tamanho& t : kTamanhos)
        if (tabela.compare(QLatin1String(t.tabela), Qt::CaseInsensitive) == 0 &&
            coluna.compare(QLatin1String(t.coluna), Qt::CaseInsensitive) == 0)
            return t.tamanho;
    return 0;
}

bool podeGravarCadastros(const RunState& s) {
    return s.nivel_operador != 0;
}

QString mensagemCodigoZero(const QString& digitado) {
    return QStringLiteral("Código: \"%1\" não serve: o código de um produto não pode ser zero.")
        .arg(digitadoNaMensagem(digitado.trimmed()));
}

void mostrarNaCaixa(QLineEdit* caixa, const QString& valor, int tamanho) {
    caixa->setMaxLength(std::max<int>(tamanho > 0 ? tamanho : 32767, valor.size()));
    caixa->setText(valor);
}

} // namespace kv

#include "core/serversync/pg.h"

#include <charconv>
#include <cstdlib>
#include <regex>

namespace serversync {
namespace {

std::string ErrorText(PGconn* conn) {
  std::string text = conn != nullptr ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string PgResult::Text(int row, int column) const {
  return PQgetvalue(result_.get(), row, column);
}

std::int64_t PgResult::Int(int row, int column) const {
  return IsNull(row, column) ? 0
                             : std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

double PgResult::Double(int row, int column) const {
  return IsNull(row, column) ? 0 : std::strtod(PQgetvalue(result_.get(), row, column), nullptr);
}

int PgResult::AffectedRows() const { return std::atoi(PQcmdTuples(result_.get())); }

PgValue::PgValue(double number) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, number);
  text_ = std::string(text, error == std::errc() ? end : text);
}

PgConnection::PgConnection(const std::string& conninfo, int connect_timeout) {
  // The caller's own words win: libpq takes the last value of a keyword from the expanded
  // parameters, so the default is given first through the keyword arrays.
  const std::string timeout = std::to_string(connect_timeout);
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {timeout.c_str(), "tillwise", conninfo.c_str(), nullptr};
  conn_.reset(PQconnectdbParams(keys, values, 1));
  if (conn_ == nullptr || PQstatus(conn_.get()) != CONNECTION_OK) {
    throw PgError(ErrorText(conn_.get()));
  }
  // The server's notices ("already exists, skipping") are no one's business at the till.
  PQsetNoticeProcessor(
      conn_.get(), [](void*, const char*) {}, nullptr);
  // Names and payloads travel as UTF-8, whatever the server's own default.
  Exec("set client_encoding = 'UTF8'");
}

PgResult PgConnection::Exec(std::string_view sql, const std::vector<PgValue>& values) {
  std::vector<const char*> params;
  params.reserve(values.size());
  for (const PgValue& value : values) {
    params.push_back(value.text() ? value.text()->c_str() : nullptr);
  }
  const std::string text(sql);
  PGresult* raw = PQexecParams(conn_.get(), text.c_str(), static_cast<int>(params.size()), nullptr,
                               params.data(), nullptr, nullptr, 0);
  PgResult result(raw);
  const ExecStatusType status = raw != nullptr ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw PgError(ErrorText(conn_.get()));
  }
  return result;
}

void PgConnection::ExecScript(std::string_view sql) {
  const std::string text(sql);
  PGresult* raw = PQexec(conn_.get(), text.c_str());
  PgResult result(raw);
  const ExecStatusType status = raw != nullptr ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw PgError(ErrorText(conn_.get()));
  }
}

PgTransaction::PgTransaction(PgConnection& conn) : conn_(conn) { conn_.Exec("begin"); }

PgTransaction::~PgTransaction() {
  if (!open_) return;
  // A broken connection rolls back by itself; the destructor never throws.
  PgResult result(PQexec(conn_.handle(), "rollback"));
}

void PgTransaction::Commit() {
  // A transaction a failed statement spoiled answers "commit" with a rollback.
  PgResult result = conn_.Exec("commit");
  open_ = false;
  if (std::string_view(PQcmdStatus(result.get())) != "COMMIT") {
    throw PgError("the server rolled the transaction back");
  }
}

std::string MaskPassword(const std::string& conninfo) {
  // key=value form: password=secret or password='a secret'
  static const std::regex kKeyword(R"((password\s*=\s*)('([^'\\]|\\.)*'|[^\s]+))",
                                   std::regex::icase);
  // URI form: postgresql://user:secret@host, and ?password=secret
  static const std::regex kUriUser(R"(^(postgres(ql)?://[^:/@]*:)[^@]*@)", std::regex::icase);
  std::string masked = std::regex_replace(conninfo, kKeyword, "$1******");
  return std::regex_replace(masked, kUriUser, "$1******@");
}

}  // namespace serversync

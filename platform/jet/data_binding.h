#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zevaro::jet {

class Database;
class DBEngine;
class Recordset;

// The data control of a form: a connect text (";PWD=" and the password), a
// database path and a record source (a query text or a table name). Refresh
// opens the database and runs the record source; its first row is then the
// current row of Recordset(), which gives the fields by name and takes new and
// edited rows when they come from one table. The database stays open until the
// next Refresh or Close.
class DataBinding : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Connect READ Connect WRITE setConnect)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(QString RecordSource READ RecordSource WRITE setRecordSource)
  Q_PROPERTY(bool Exclusive READ Exclusive WRITE setExclusive)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)

 public:
  explicit DataBinding(QObject* parent = nullptr);
  ~DataBinding() override;

  QString Connect() const { return connect_; }
  void setConnect(const QString& connect) { connect_ = connect; }
  QString DatabaseName() const { return databaseName_; }
  void setDatabaseName(const QString& path) { databaseName_ = path; }
  QString RecordSource() const { return recordSource_; }
  void setRecordSource(const QString& source) { recordSource_ = source; }
  bool Exclusive() const { return exclusive_; }
  void setExclusive(bool exclusive) { exclusive_ = exclusive; }
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // The password the file is opened with for the password of the connect
  // text; by default the password itself.
  using PasswordRule = std::function<QString(const QString&)>;
  void setPasswordRule(PasswordRule rule) { passwordRule_ = std::move(rule); }

  // Re-opens the binding: closes what it held, opens the database and runs
  // the record source. False (with the error state set) when the database or
  // the query fails; Recordset() is then null.
  Q_INVOKABLE bool Refresh();
  // Closes the recordset and the database.
  void Close();

  const std::shared_ptr<jet::Recordset>& Recordset() const { return recordset_; }
  const std::shared_ptr<jet::Database>& Database() const { return database_; }

  // The password of a connect text: what follows "PWD=" (any case) up to the
  // next ";"; empty when there is none.
  static QString passwordOf(const QString& connect);

 private:
  QString connect_;
  QString databaseName_;
  QString recordSource_;
  bool exclusive_ = false;
  bool readOnly_ = false;
  PasswordRule passwordRule_;
  std::shared_ptr<DBEngine> engine_;
  std::shared_ptr<jet::Database> database_;
  std::shared_ptr<jet::Recordset> recordset_;
};

}  // namespace zevaro::jet

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/device_descriptions.h"
#include "common/library_state.h"
#include "platform/registry/registry_store.h"

using namespace zevaro::common;
using zevaro::registry::Hive;
using zevaro::registry::RegistryStore;
using zevaro::registry::RegistryValue;
using zevaro::registry::ValueType;

namespace {

// A machine hive in a temporary folder, a registry root and a program folder
// that may hold "import.ini".
class DeviceNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedRegistryDir_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.filePath("registry").toUtf8());
    saved_ = library();
    library().sRegRoot = "SOFTWARE\\Norbrix\\Diary";
    programFolder_ = dir_.filePath("program");
    QDir().mkpath(programFolder_);
  }
  void TearDown() override {
    library() = saved_;
    qputenv("ZEVARO4_REGISTRY_DIR", savedRegistryDir_);
  }

  void setMachineValue(const QString& key, const QString& name, const QString& text) {
    RegistryStore::createKey(Hive::LocalMachine, key);
    ASSERT_TRUE(
        RegistryStore::setValue(Hive::LocalMachine, key, name, RegistryValue{ValueType::String, text}));
  }
  void registerProgramFolder() { setMachineValue(library().sRegRoot, "path", programFolder_); }
  void registerModule(const QString& name, const QString& description) {
    setMachineValue(library().sRegRoot + "\\modules\\" + name, "Desc", description);
  }
  void writeImportIni(const QByteArray& content) {
    QFile file(programFolder_ + "/import.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QString programFolder_;

 private:
  QTemporaryDir dir_;
  QByteArray savedRegistryDir_;
  LibraryState saved_;
};

}  // namespace

TEST(DeviceTables, BuiltInNamesByKind) {
  struct Case {
    qint16 kind;
    qint16 method;
    const char* name;
  } cases[] = {
      {0, 1, "Ascensia DEX"},
      {0, 15, "Accutrend G/ GC"},
      {0, 25, "OneTouch Ultra"},
      {0, 62, "GlUCOSTADA"},
      {0, 114, "GlucoSure Voice"},
      {0, 115, ""},
      {0, 0, ""},
      {0, -1, ""},
      {2, 19, "ActiVita Combi"},
      {3, 1, "Ascensia DEX"},
      {6, 113, "OneTouch Vita"},
      {1, 1, "Visomat Handy PC"},
      {1, 8, "NAIS EW3041"},
      {1, 9, ""},
      {1, 19, "ActiVita Combi"},
      {1, 35, "OMRON M9"},
      {1, 36, ""},
      {7, 1, ""},
      {10, 1, ""},
      {-1, 1, ""},
      {255, 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(builtInDeviceName(c.kind, c.method), c.name) << c.kind << "/" << c.method;
}

TEST_F(DeviceNames, NothingInstalled) {
  EXPECT_EQ(GetImportDesc(0, 25, true), "OneTouch Ultra");
  EXPECT_EQ(GetImportDesc(0, 25, false), "");
  EXPECT_EQ(GetImportDesc(1, 9, true), "");
  EXPECT_EQ(GetModuleDesc("OneTouch Ultra", true), "OneTouch Ultra");
  EXPECT_EQ(GetModuleDesc("OneTouch Ultra", false), "");
}

TEST_F(DeviceNames, SourcesInTheirOrder) {
  registerProgramFolder();
  writeImportIni(
      "[BG]\r\n25=Ultra aus Datei\r\n115=Neues Geraet\r\n0=Handeingabe\r\n1=nie gelesen\r\n"
      "[BP]\r\n9=Blutdruck aus Datei\r\n25=Blutdruck 25\r\n");
  registerModule("Accu-Chek Active", "");      // registered, no description: its name
  registerModule("Ascensia DEX", "Mein DEX");  // a description replaces the name
  registerModule("116", "");                   // numbered module without description: the number
  registerModule("117", "Modul 117");

  struct Case {
    qint16 kind;
    qint16 method;
    bool builtIn;
    const char* name;
  } cases[] = {
      {0, 25, true, "OneTouch Ultra"},     // the built-in name wins over the file
      {0, 25, false, "Ultra aus Datei"},   // unregistered without fall-back: the file
      {0, 28, false, "Accu-Chek Active"},  // registered module
      {0, 1, false, "Mein DEX"},           // registered description
      {4, 1, true, "Mein DEX"},            // sport uses the glucose table
      {0, 115, true, "Neues Geraet"},      // no built-in name: the file
      {0, 116, false, "116"},              // then a numbered module
      {0, 117, true, "Modul 117"},
      {0, 118, true, ""},                    // no source at all
      {0, 0, true, "Handeingabe"},           // typed by hand: only the file or a module 0
      {1, 9, false, "Blutdruck aus Datei"},  // section BP for pressure
      {1, 25, true, "Blutdruck 25"},         // pressure has no built-in 25
      {1, 1, true, "Visomat Handy PC"},
      {7, 25, true, ""},  // no table, registry or file for other kinds
      {10, 25, true, ""},
      {-1, 25, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetImportDesc(c.kind, c.method, c.builtIn), c.name)
        << c.kind << "/" << c.method << "/" << c.builtIn;
}

TEST_F(DeviceNames, WithoutProgramFolderTheFileIsNotRead) {
  writeImportIni("[BG]\r\n25=Ultra aus Datei\r\n");
  EXPECT_EQ(GetImportDesc(0, 25, false), "");
}

TEST_F(DeviceNames, FolderPathsAreNormalised) {
  // A folder written with a trailing separator and doubled backslashes still finds the file.
  setMachineValue(library().sRegRoot, "path", programFolder_ + "\\\\");
  writeImportIni("[BG]\r\n25=Gefunden\r\n");
  EXPECT_EQ(GetImportDesc(0, 25, false), "Gefunden");
}

TEST_F(DeviceNames, LongValuesAreCut) {
  registerProgramFolder();
  writeImportIni("[BG]\r\n200=" + QByteArray(300, 'x') + "\r\n");
  EXPECT_EQ(GetImportDesc(0, 200, false), QString(254, QLatin1Char('x')));
}

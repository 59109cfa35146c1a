/*
 * Holds the process's one food library in a function-local static: foodLibrary makes it on the
 * first request, and installing another factory drops the instance, so earlier pointers end there.
 */
#include "dialogs/food_library.h"

namespace zevaro::dialogs {

namespace {

struct FoodLibrarySlot {
  FoodLibraryFactory factory;
  std::unique_ptr<FoodLibrary> instance;
};

FoodLibrarySlot& slot() {
  static FoodLibrarySlot theSlot;
  return theSlot;
}

}  // namespace

void setFoodLibraryFactory(FoodLibraryFactory factory) {
  slot().instance.reset();
  slot().factory = std::move(factory);
}

FoodLibrary* foodLibrary() {
  FoodLibrarySlot& s = slot();
  if (!s.instance && s.factory) s.instance = s.factory();
  return s.instance.get();
}

}  // namespace zevaro::dialogs

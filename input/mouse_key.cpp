// The exported mouse-event record.
#include "ZelkInput.h"

tagMouseKey& tagMouseKey::operator=(const tagMouseKey& other) {
  x = other.x;
  y = other.y;
  key = other.key;
  return *this;
}

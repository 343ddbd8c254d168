#include "items/item_forms.h"

void RegisterAllItemForms() {}

#pragma once
// Registers the item forms that have their own class with the registry.
void RegisterAllItemForms();

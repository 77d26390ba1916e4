#pragma once

// Makes every window of the program known to the window table (frame/mdlForms.h) by its name.
void registerForms();

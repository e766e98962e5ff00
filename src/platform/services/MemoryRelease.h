#pragma once
// Hands freed heap pages back to the system (the closest thing to a forced collection here).
void ReleaseFreeHeapMemory();

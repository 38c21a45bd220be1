#pragma once

// Logs every pending OpenGL error; true when there was one.
bool ReportGLErrors();
// Discards pending OpenGL errors; true when there was one.
bool ClearGLErrors();

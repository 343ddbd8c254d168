#pragma once
// Puts back every seam through which a test stands in for the disk, for the
// lock file's view of it and for the user the job's files are judged for.
void ResetFileSeams();

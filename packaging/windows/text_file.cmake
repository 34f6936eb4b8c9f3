# Copies a text file as a Windows text file: UTF-8 with a byte-order mark,
# so that every Notepad reads it as UTF-8, and CRLF line ends.
#   cmake -D INPUT=FILE -D OUTPUT=FILE -P text_file.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUTPUT}" "${bom}${text}")

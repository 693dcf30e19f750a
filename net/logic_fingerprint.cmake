# Writes OUTPUT: the digest of the logic's sources and of the compiler and flags it was built
# with. Run at build time whenever one of them changes. Inputs: OUTPUT, SOURCES (a list), BUILD,
# ROOT (the tree the sources are named from: two clones in other folders digest alike).
set(text "${BUILD}")
foreach(source IN LISTS SOURCES)
  file(READ ${source} content)
  file(RELATIVE_PATH name ${ROOT} ${source})
  string(APPEND text "\n${name}\n${content}")
endforeach()
string(SHA256 digest "${text}")
string(SUBSTRING ${digest} 0 32 digest)
file(WRITE ${OUTPUT}.new
  "// Written by net/logic_fingerprint.cmake at build time.\n"
  "#include \"net/logic_fingerprint.h\"\n\n"
  "const char* logicSourceDigest() {\n    return \"${digest}\";\n}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

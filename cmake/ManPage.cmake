# Writes the manual page of vorlenz-cli from its own --help text, so the page lists exactly the
# commands the tool has.
#   cmake -DCLI=<vorlenz-cli> -DOUT=<file.1> -DVERSION=<x.y.z> -DEXAMPLES=<folder> -P ManPage.cmake
# Sections of the help text ("commands:", "exit status:") become sections of the page; an item
# line indented by two spaces becomes a tagged paragraph, split at its first run of two spaces or
# continued by the lines indented further.

foreach(var CLI OUT VERSION EXAMPLES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed: ${result}")
endif()

# Text as roff sees it: backslashes and minus signs escaped, no line taken for a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(body "")
# Line by line by hand: a CMake list would split badly at the brackets and semicolons of the text.
while(NOT help STREQUAL "")
  string(FIND "${help}" "\n" end)
  if(end EQUAL -1)
    set(line "${help}")
    set(help "")
  else()
    string(SUBSTRING "${help}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${help}" ${end} -1 help)
  endif()
  if(line MATCHES "^usage:" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^([a-z][a-z ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" title)
    string(APPEND body ".SH ${title}\n")
  elseif(line MATCHES "^      +(.*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND body "${text}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    set(item "${CMAKE_MATCH_1}")
    set(rest "")
    if(item MATCHES "^([^ ]+( [^ ]+)*)  +(.*)$")
      set(item "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_3}")
    endif()
    roff_text(item "${item}")
    string(APPEND body ".TP\n.B ${item}\n")
    if(NOT rest STREQUAL "")
      roff_text(rest "${rest}")
      string(APPEND body "${rest}\n")
    endif()
  else()
    roff_text(text "${line}")
    string(APPEND body "${text}\n")
  endif()
endwhile()

roff_text(examples "${EXAMPLES}")
file(WRITE "${OUT}" ".TH VORLENZ\\-CLI 1 \"\" \"vorlenz ${VERSION}\" \"User Commands\"
.SH NAME
vorlenz\\-cli \\- run, check, list, dump and draw Vorlenz model files without a window
.SH SYNOPSIS
.B vorlenz\\-cli
.I command
.RI [ arguments ]
.br
.B vorlenz\\-cli \\-\\-help
.br
.B vorlenz\\-cli \\-\\-version
.SH DESCRIPTION
.B vorlenz\\-cli
reads the model files (.vlz) of the windowed program
.BR vorlenz (1)
and runs, checks, lists, dumps and draws them on a machine without a display.
Results of a run are written as CSV to standard output, messages to standard error.
${body}.SH FILES
.TP
.I ${examples}
example models
.SH SEE ALSO
.BR vorlenz (1)
")

# Copies Skin/ and Content/ from SOURCE_DIR into RUN_DIR, writes Content/values/version.txt
# (VERSION) and Content/tarnel/update/up.html, the update list page: one row per skin file with
# its folder, size, kind, upper-case MD5 and the address of a copy inside the content tree.

foreach(input SOURCE_DIR RUN_DIR VERSION RELEASE_DATE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "lay_out_resources.cmake needs -D${input}=...")
  endif()
endforeach()

file(COPY ${SOURCE_DIR}/Skin ${SOURCE_DIR}/Content DESTINATION ${RUN_DIR})
file(CONFIGURE OUTPUT ${RUN_DIR}/Content/values/version.txt CONTENT "${VERSION}")

# Each file is published under its digest, so addresses never need escaping and a changed file
# gets a new address.
file(MAKE_DIRECTORY ${RUN_DIR}/Content/tarnel/update/files)
file(GLOB_RECURSE skin_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/Skin/*)
list(SORT skin_files)
set(rows "")
set(digests "")
foreach(relative IN LISTS skin_files)
  set(source ${SOURCE_DIR}/${relative})
  file(MD5 ${source} md5)
  string(TOUPPER ${md5} md5)
  file(SIZE ${source} size)
  get_filename_component(name ${relative} NAME)
  get_filename_component(folder ${relative} DIRECTORY)
  string(REPLACE "/" "\\" folder "\\${folder}\\")
  get_filename_component(extension ${relative} LAST_EXT)
  if(extension STREQUAL ".ex")
    set(kind "皮肤")
  else()
    set(kind "图片")
  endif()
  set(address "tarnel/update/files/${md5}${extension}")
  file(COPY_FILE ${source} ${RUN_DIR}/Content/${address} ONLY_IF_DIFFERENT)
  set(cell "\r\n      <td>")
  string(APPEND rows "<tr>${cell}${name}</td>${cell}${folder}</td>${cell}${size}</td>"
    "${cell}${kind}</td>${cell}${md5}</td>${cell}${address}</td>\r\n      </tr>\r\n")
  string(APPEND digests ${md5})
endforeach()

string(MD5 tag "${digests}")
string(SUBSTRING ${tag} 0 8 tag)
string(TOUPPER ${tag} tag)
file(CONFIGURE OUTPUT ${RUN_DIR}/Content/tarnel/update/up.html CONTENT [[
<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>Tarnel 资源更新</title>
</head>
<body>
<h1>Tarnel 资源更新</h1>
<p>Incremental Updating:[${RELEASE_DATE} ${tag}]</p>
<table>
<tr>
      <th>文件</th>
      <th>目录</th>
      <th>大小</th>
      <th>类型</th>
      <th>MD5</th>
      <th>地址</th>
      </tr>
${rows}</table>
</body>
</html>
]])

# kmm_add_idl(<target> <file.idl> [TLB])
# kova_add_idl for an IDL that imports KMMCommon.idl: widl looks for imports beside the file
# it compiles, so the module's IDL is compiled from a copy placed next to a copy of
# KMMCommon.idl in the build tree. The identifiers of the common interfaces come from
# kmmcommon; link it.
set(KMM_COMMON_IDL ${CMAKE_CURRENT_LIST_DIR}/KMMCommon.idl CACHE INTERNAL "The common interfaces IDL")
function(kmm_add_idl target idl)
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  get_filename_component(idl_name ${idl} NAME)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_kmmidl)
  configure_file(${KMM_COMMON_IDL} ${dir}/KMMCommon.idl COPYONLY)
  configure_file(${idl_abs} ${dir}/${idl_name} COPYONLY)
  kova_add_idl(${target} ${dir}/${idl_name} ${ARGN})
endfunction()
